#include "command_outcome.h"

#include "job_texts.h"
#include "window_failure_text.h"

TCommandOutcome OnlyBox(TMessage box, std::string status) {
  return {TPagesToShow::None, {std::move(box)}, std::move(status)};
}

std::optional<TMessage> LastFailureBox(const THat_eeprom_ctlr& ctlr) {
  if (ctlr.LastError().empty()) return std::nullopt;
  return TMessage{TMsgKind::Error, ctlr.LastError(), WindowFailureText(ctlr.LastFailure())};
}

TMessage StoppedBox(TJobKind kind, const TFailure& failure) {
  // The headline says it was stopped; the line under it says what the chip holds, not that again.
  TFailure said = failure;
  if (said.detail == StoppedText(kind)) said.detail.clear();
  std::string detail = WindowFailureText(said);
  if (!detail.empty() && detail.front() == ' ') detail.erase(0, 1);
  return {TMsgKind::Warning, StoppedText(kind), detail};
}

void ShowBoxes(TDialogs& dialogs, const std::vector<TMessage>& boxes) {
  for (const TMessage& box : boxes) dialogs.ShowMessage(box);
}
