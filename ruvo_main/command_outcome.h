// What a file or chip command leaves for the window to show once it has done
// its work: the pages drawn anew from the controller, then the boxes over them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"
#include "hat_eeprom_ctlr.h"
#include "job_progress.h"

enum class TPagesToShow {
  None,     // the pages stay as they are
  Buffer,   // the Buffer page's dump of the new image
  Decoded,  // the dump and every atom page of the decoded image
};

struct TCommandOutcome {
  TPagesToShow pages = TPagesToShow::None;
  // Shown in this order once the pages are drawn.
  std::vector<TMessage> boxes;
  // The status line's new text; empty: it stays as it is.
  std::string status;
};

// The pages left as they are and one box; the status line says status, or stays when it is empty.
TCommandOutcome OnlyBox(TMessage box, std::string status = "");
// The controller's last failure as a box naming the window's menus; nothing when it has none.
std::optional<TMessage> LastFailureBox(const THat_eeprom_ctlr& ctlr);
// After a job was stopped or its question answered no: what the chip now holds.
TMessage StoppedBox(TJobKind kind, const TFailure& failure);
// Every box, shown one after the other.
void ShowBoxes(TDialogs& dialogs, const std::vector<TMessage>& boxes);
