// The Help menu's checks: the way to the chip, as zorvane-cli doctor walks it.
#include <unistd.h>

#include "connection_check.h"
#include "main_window.h"
#include "option_names.h"
#include "window_failure_text.h"
#include "window_tell.h"

void TfHatEeprom::miCheckConnectionClick() {
  // The probes open the bus themselves: the controller's handle goes first.
  FCtlr->CloseDevice();
  TConnectionRequest request;
  request.root = FSeams.root;
  // The default bus is the HAT's ID bus, which the check may find elsewhere (bus 9).
  if (FCtlr->Place().devicePath != DefaultDevicePath) request.devicePath = FCtlr->Place().devicePath;
  request.address = FCtlr->Place().address;
  request.user = getuid();
  const TCheckReport report = CheckConnection(request, FCtlr->Chip()->Device(), FCtlr->Chip()->Clock());
  Tell(*FDialogs, report.passed ? TMsgKind::Information : TMsgKind::Warning,
       report.passed ? "The chip answered at " + EepromAddressText(request.address) + "."
                     : "The chip did not answer at " + EepromAddressText(request.address) + ". On the way to it:",
       CheckReportText(report, WindowSettingText));
}
