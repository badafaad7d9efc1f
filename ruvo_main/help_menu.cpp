// The Help menu's checks: the way to the chip, as zorvane-cli doctor walks it,
// and what the Pi read of the board, as zorvane-cli pi-check compares it.
#include <unistd.h>

#include "board_settings.h"
#include "chip_tasks.h"
#include "connection_check.h"
#include "main_window.h"
#include "pi_check.h"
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
  request.writeProtect = WriteProtectPlanOf(FSettings.writeProtect, FSeams.gpio);
  const TCheckReport report = CheckConnection(request, FCtlr->Chip()->Device(), FCtlr->Chip()->Clock());
  Tell(*FDialogs, report.passed ? TMsgKind::Information : TMsgKind::Warning,
       report.passed ? "The chip answered at " + EepromAddressText(request.address) + "."
                     : "The chip did not answer at " + EepromAddressText(request.address) + ". On the way to it:",
       CheckReportText(report, WindowSettingText));
}

void TfHatEeprom::miCheckPiClick() {
  TPiCheckRequest request;
  request.root = FSeams.root;
  request.fallback = FamilyOf(FCtlr->Layout());
  request.address = FCtlr->Place().address;
  // The chip is read as Load reads it, in a job; the pages keep the image they show.
  StartJob(TJobKind::Load, [this, chip = FCtlr->Chip(), request](TChipJob& job) mutable -> TJobResult {
    TReadOutcome read = ReadChip(*chip, job);
    if (read.failure.kind == TFailureKind::Cancelled) return [] {};
    if (read.failure.Failed())
      return [this, failure = read.failure] {
        Tell(*FDialogs, TMsgKind::Error, "The chip could not be read.", WindowFailureText(failure));
      };
    request.image = std::move(read.image);
    return [this, report = CheckPi(request)] {
      TMessage box{report.passed ? TMsgKind::Information : TMsgKind::Warning,
                   report.passed ? "The Pi took the board: every field matches, and the overlay is its own."
                                 : "The Pi did not take the board as the chip holds it.",
                   CheckReportText(report, WindowSettingText)};
      box.tableDetail = true;
      FDialogs->ShowMessage(box);
    };
  });
}
