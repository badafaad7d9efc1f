#include "production_panel.h"

#include <ctime>

#include "job_texts.h"
#include "failure.h"
#include "production_log.h"
#include "window_tell.h"

void TProductionPanel::RecordBoard(TDialogs& dialogs, const std::string& logPath, const std::string& uuid,
                                   bool passed) {
  try {
    AppendProductionLine(logPath, ProductionLogLine(std::time(nullptr), uuid, passed));
  } catch (const TFailed& failed) {
    Tell(dialogs, TMsgKind::Error, "The board was not logged.", failed.failure.detail);
  }
  if (passed)
    ShowStatus(BoardStatusText(++FBoardsProgrammed, uuid));
  else
    ShowStatus(BoardFailedStatusText(FBoardsProgrammed));
}

void TProductionPanel::ShowStatus(const std::string& text) {
  FStatus.set_text(text);
  FStatus.set_tooltip_text(text);
}
