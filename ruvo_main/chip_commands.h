// The Eeprom menu's commands on the chip: Load, Flash, Verify and Blank. Each
// asks what it must before it starts, then hands the window a job: the work for
// a worker thread, on copies taken when the command was chosen, which returns
// what the main thread applies once the job has ended. Free of the toolkit: a
// test runs the work on its own thread and applies what it returns.
#pragma once

#include <functional>
#include <optional>

#include "command_outcome.h"
#include "dialogs.h"
#include "hat_eeprom_ctlr.h"
#include "image_state.h"
#include "job_progress.h"
#include "unprotected_write.h"

struct TChipJobPlan {
  using TApply = std::function<TCommandOutcome()>;
  TJobKind kind = TJobKind::Load;
  std::function<TApply(TChipJob& job)> work;
};

class TChipCommands {
 public:
  TChipCommands(THat_eeprom_ctlr& ctlr, TDialogs& dialogs, TImageState& image)
      : FCtlr(ctlr), FDialogs(dialogs), FImage(image) {}

  // Nothing when the user said no, or when there is nothing the job could do.
  std::optional<TChipJobPlan> Load();
  // Flash and Blank drive the write-protect line of wp around their writes and read-back.
  std::optional<TChipJobPlan> Flash(const TWriteProtectPlan& wp);
  std::optional<TChipJobPlan> Blank(const TWriteProtectPlan& wp);
  std::optional<TChipJobPlan> Verify();
  // The flash's question once its job has read the chip: what it will write
  // and where, then what the image breaks; true when the user chose Flash.
  bool ConfirmFlash(const TWriteTally& planned);

 private:
  // A write's outcome into the controller, and the box that says it.
  TCommandOutcome WriteFinished(TJobKind kind, const char* message, const TWriteOutcome& outcome);

  THat_eeprom_ctlr& FCtlr;
  TDialogs& FDialogs;
  TImageState& FImage;
  TDecodedImage FFlashImage;  // the running flash's image, decoded when it was chosen
};
