#include "command_outcome.h"

#include "window_failure_text.h"

std::optional<TMessage> LastFailureBox(const THat_eeprom_ctlr& ctlr) {
  if (ctlr.LastError().empty()) return std::nullopt;
  return TMessage{TMsgKind::Error, ctlr.LastError(), WindowFailureText(ctlr.LastFailure())};
}

void ShowBoxes(TDialogs& dialogs, const std::vector<TMessage>& boxes) {
  for (const TMessage& box : boxes) dialogs.ShowMessage(box);
}
