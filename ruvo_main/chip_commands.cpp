/*
 * Prepares chip jobs in three stages. A command first asks its questions and copies the chip
 * handle, image and write-protect plan on the main thread; the work then runs on the worker; the
 * closure it returns runs on the main thread and alone puts the result into the controller and
 * image state. Flash has a further step: it leaves a decoded image in FFlashImage, which
 * ConfirmFlash needs while the job is waiting.
 */
#include "chip_commands.h"

#include <filesystem>

#include "chip_addressing.h"
#include "chip_tasks.h"
#include "decode_messages.h"
#include "image_file_tasks.h"
#include "job_texts.h"
#include "lose_changes.h"
#include "number_text.h"
#include "option_names.h"
#include "status_texts.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
// WriteFinished uses this as the box text and WithStatus compares against it, so both must share
// the constant; otherwise the status line would say just "Done" without the detail.
const char DoneText[] = "Done";

// Verify changes nothing: a difference is a finding, not a failure of the job.
TMessage VerifyBox(const TVerifyOutcome& verified) {
  switch (verified.failure.kind) {
    case TFailureKind::None: return {TMsgKind::Information, "The chip holds the image.", ""};
    case TFailureKind::VerifyMismatch:
      return {TMsgKind::Warning, "The chip does not hold the image.",
              DifferenceText(verified.difference, "image", "chip")};
    case TFailureKind::Cancelled:
      return {TMsgKind::Warning, "The verify was stopped.", WindowFailureText(verified.failure)};
    default: return {TMsgKind::Error, "The chip was not verified.", WindowFailureText(verified.failure)};
  }
}

// The status line after a chip job: what its first box says, in one line.
TChipJobPlan WithStatus(TChipJobPlan plan) {
  // Wraps both stages on their own threads: work(job) runs on the worker as the inner closure is
  // made, and apply() waits for the main thread.
  plan.work = [kind = plan.kind, work = std::move(plan.work)](TChipJob& job) -> TChipJobPlan::TApply {
    return [kind, apply = work(job)] {
      TCommandOutcome outcome = apply();
      // Fills in only a missing status. Load's own summary stands even when a decode report adds a
      // box, and a cancelled load, with neither status nor box, stays silent.
      if (outcome.status.empty() && !outcome.boxes.empty()) {
        const TMessage& said = outcome.boxes.front();
        outcome.status = JobStatus(kind, said.text == DoneText ? said.detail : said.text);
      }
      return outcome;
    };
  };
  return plan;
}
}  // namespace

std::optional<TChipJobPlan> TChipCommands::Load() {
  if (!MayLoseChanges(FDialogs, FImage.Changed(), TChangeLoser::LoadEeprom)) return std::nullopt;
  // ReadChip sits in the capture initialiser, so it runs on the worker when the closure is
  // created; the closure's body touches the controller only later, on the main thread.
  return WithStatus(TChipJobPlan{TJobKind::Load, [this, chip = FCtlr.Chip()](TChipJob& job) -> TChipJobPlan::TApply {
                        return [this, read = ReadChip(*chip, job)]() -> TCommandOutcome {
                          // Must come first: the failure checks below ask the controller about
                          // this outcome.
                          FCtlr.TakeReadOutcome(read);
                          // Stopped: the image is the old one, and so are the pages.
                          if (FCtlr.LastFailureKind() == TFailureKind::Cancelled) return {};
                          if (const std::optional<TMessage> failure = LastFailureBox(FCtlr))
                            return OnlyBox(*failure);
                          FImage.OnChip();
                          // Parsed before the summary and the report are made, since both read
                          // Decoded().
                          FCtlr.ParseAtoms();
                          TCommandOutcome outcome{
                              TPagesToShow::Decoded,
                              {},
                              JobStatus(TJobKind::Load, ImageSummary(FCtlr.Decoded()) + ", read from " +
                                                            FCtlr.Place().devicePath + " at " +
                                                            EepromAddressText(FCtlr.Place().address))};
                          if (const std::optional<TMessage> report = DecodeReport(FCtlr.Decoded(), FCtlr.LastError()))
                            outcome.boxes.push_back(*report);
                          return outcome;
                        };
                      }});
}

std::optional<TChipJobPlan> TChipCommands::Flash(const TWriteProtectPlan& wp) {
  // A file that gave nothing, or more than the chip holds, is never written as if whole.
  if (const std::optional<TFileLoad>& load = FCtlr.FileLoad()) {
    const std::string name = "\"" + std::filesystem::path(load->name).filename().string() + "\"";
    // Zero is tested before dropped bytes, so a file that gave nothing ends in an error rather
    // than the question about a partial flash.
    if (load->dataBytes == 0) {
      Tell(FDialogs, TMsgKind::Error, NothingToText("flash", name) + ".",
           "Flashing would write the image as it was before, not the file. Nothing was written.");
      return std::nullopt;
    }
    if (load->droppedBytes > 0 &&
        FDialogs.ShowMessage({TMsgKind::Question, DoesNotFitText(name, FCtlr.Capacity(), load->droppedBytes) + ".",
                              "Flash the part that fits and leave them out?", {TMsgButton::Yes, TMsgButton::No},
                              TMsgButton::No}) != TMsgButton::Yes)
      return std::nullopt;
  }
  // The image about to be written, checked as the Pi will read it; the question
  // comes once the job has read the chip and knows what differs.
  FFlashImage = DecodeImage(*FCtlr.Buffer(), FamilyOf(FCtlr.Layout()));
  // The worker gets copies of the image and of wp: the buffer belongs to the controller, and the
  // caller's plan may be a temporary that is gone before the work runs.
  return WithStatus(TChipJobPlan{TJobKind::Flash, [this, chip = FCtlr.Chip(), image = *FCtlr.Buffer(), wp](
                                           TChipJob& job) -> TChipJobPlan::TApply {
                        // FlashImage is given the job the wrapper hands in, not the outer one, so
                        // that what it asks passes through the wrapper.
                        const TWriteOutcome flashed = UnprotectedOnceConfirmed(wp, job, [&](TChipJob& asking) {
                          return FlashImage(*chip, image, asking, frChip, true, true);
                        });
                        return [this, flashed] { return WriteFinished(TJobKind::Flash, msg::WriteArray, flashed); };
                      }});
}

// Called on the main thread while the worker waits for the answer. The image described is the one
// decoded in Flash, matching the copy being written rather than whatever the buffer holds now.
bool TChipCommands::ConfirmFlash(const TWriteTally& planned) {
  const std::string change =
      FlashChangeText(FCtlr.Place(), PageBytes(FCtlr.Capacity(), FCtlr.PageSize()), planned);
  return FDialogs.ShowMessage(FlashConfirmation(FFlashImage, change)) == TMsgButton::Flash;
}

std::optional<TChipJobPlan> TChipCommands::Blank(const TWriteProtectPlan& wp) {
  // Cancel the default: Return never erases.
  if (FDialogs.ShowMessage({TMsgKind::Question, EraseQuestion(FCtlr.Capacity(), FCtlr.Place()),
                            "Every byte becomes 0xFF.", {TMsgButton::Cancel, TMsgButton::Erase},
                            TMsgButton::Cancel}) != TMsgButton::Erase)
    return std::nullopt;
  return WithStatus(TChipJobPlan{TJobKind::Blank, [this, chip = FCtlr.Chip(), wp](TChipJob& job) -> TChipJobPlan::TApply {
                        // The user has already agreed, so the erase goes straight into the
                        // write-protect wrapper, without the confirming step that Flash needs.
                        const TWriteOutcome erased = UnprotectedWrite(wp, [&] { return EraseChip(*chip, job); });
                        return [this, erased] { return WriteFinished(TJobKind::Blank, msg::BlankEeprom, erased); };
                      }});
}

std::optional<TChipJobPlan> TChipCommands::Verify() {
  // Compares the chip with the image as it was when the command was chosen. The outcome goes
  // directly to its box and leaves the controller's last failure as it was.
  return WithStatus(TChipJobPlan{TJobKind::Verify, [this, chip = FCtlr.Chip(), image = *FCtlr.Buffer()](
                                            TChipJob& job) -> TChipJobPlan::TApply {
                        return [this, verified = VerifyChip(*chip, image, job)]() -> TCommandOutcome {
                          return OnlyBox(VerifyBox(verified));
                        };
                      }});
}

// Shared end of Flash and Blank. The outcome enters the controller first, because the stopped,
// failed and done branches all read it back from there. Only a finished flash marks the image as
// on the chip; after a blank the chip holds 0xFF, so unsaved changes still count.
TCommandOutcome TChipCommands::WriteFinished(TJobKind kind, const char* message, const TWriteOutcome& outcome) {
  FCtlr.TakeWriteOutcome(message, outcome);
  // A question answered no stops a write before it starts, as Stop would.
  if (FCtlr.LastFailureKind() == TFailureKind::Cancelled || FCtlr.LastFailureKind() == TFailureKind::Declined)
    return OnlyBox(StoppedBox(kind, FCtlr.LastFailure()));
  if (const std::optional<TMessage> failure = LastFailureBox(FCtlr)) return OnlyBox(*failure);
  // The chip holds the image on screen: a flash of it has nothing left to lose.
  if (kind == TJobKind::Flash) FImage.OnChip();
  return OnlyBox({TMsgKind::Information, DoneText, DoneDetail(kind, FCtlr.LastWriteTally())});
}
