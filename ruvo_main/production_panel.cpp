#include "production_panel.h"

#include "job_texts.h"

void TProductionPanel::ShowBoard(const std::string& uuid, bool passed) {
  if (passed)
    ShowStatus(BoardStatusText(++FBoardsProgrammed, uuid));
  else
    ShowStatus(BoardFailedStatusText(FBoardsProgrammed));
}

void TProductionPanel::ShowStatus(const std::string& text) {
  FStatus.set_text(text);
  FStatus.set_tooltip_text(text);
  // Hidden while empty: an empty label would be a Tab stop that says nothing.
  FStatus.set_visible(!text.empty());
}
