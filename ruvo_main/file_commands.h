// The File menu's commands on the image: Open file, Save, Import settings,
// Export settings. They ask through the dialogs, call the use cases and keep
// the image's state; the window draws what they leave. Free of the toolkit.
#pragma once

#include "command_outcome.h"
#include "dialogs.h"
#include "hat_eeprom_ctlr.h"
#include "image_state.h"

class TFileCommands {
 public:
  TFileCommands(THat_eeprom_ctlr& ctlr, TDialogs& dialogs, TImageState& image)
      : FCtlr(ctlr), FDialogs(dialogs), FImage(image) {}

  TCommandOutcome Open();
  TCommandOutcome Save();
  TCommandOutcome ImportSettings();
  TCommandOutcome ExportSettings();

 private:
  THat_eeprom_ctlr& FCtlr;
  TDialogs& FDialogs;
  TImageState& FImage;
};
