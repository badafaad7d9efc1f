// The chip commands: each runs as a job on a worker thread while the window stays
// live. The worker gets copies of what it needs (the image, the chip for its
// use alone) and calls a use case; what the use case returns is applied here,
// on the main thread, when the job ends.
#include <algorithm>
#include <utility>

#include "chip_tasks.h"
#include "decode_messages.h"
#include "job_texts.h"
#include "program_board.h"
#include "tf_hat_eeprom.h"
#include "window_failure_text.h"
#include "window_tell.h"

namespace {
const char DoneText[] = "Done";
}  // namespace

void TfHatEeprom::miLoadClick() {
  StartJob(TJobKind::Load, [this, chip = FCtlr->Chip()](TChipJob& job) -> TJobResult {
    return [this, read = ReadChip(*chip, job)] { LoadFinished(read); };
  });
}

void TfHatEeprom::miFlashClick() {
  // The image about to be written, checked as the Pi will read it.
  const TMessage confirm = FlashConfirmation(DecodeImage(*FCtlr->Buffer(), FamilyOf(FCtlr->Layout())));
  if (FDialogs->ShowMessage(confirm) != TMsgButton::OK) return;
  StartJob(TJobKind::Flash, [this, chip = FCtlr->Chip(), image = *FCtlr->Buffer()](TChipJob& job) -> TJobResult {
    return [this, flashed = FlashImage(*chip, image, job)] { WriteFinished(msg::WriteArray, flashed); };
  });
}

void TfHatEeprom::miBlankClick() {
  StartJob(TJobKind::Blank, [this, chip = FCtlr->Chip()](TChipJob& job) -> TJobResult {
    return [this, erased = EraseChip(*chip, job)] { WriteFinished(msg::BlankEeprom, erased); };
  });
}

void TfHatEeprom::miProgramNextClick() {
  if (FSettings.productionLog.empty()) {
    const std::optional<std::string> log = FDialogs->ChooseLogFile();
    if (!log) return;
    FSettings.productionLog = *log;
    SaveSettings();
  }
  // A fresh UUID for every board: the build makes one.
  if (!BuildFromVendorPage()) return;
  const TShownImage shown = Snapshot();
  RefreshBuffer(shown);
  ShowAtoms(shown);
  StartJob(TJobKind::Program, [this, chip = FCtlr->Chip(), image = *FCtlr->Buffer(), family = FamilyOf(FCtlr->Layout()),
                               log = FSettings.productionLog](TChipJob& job) -> TJobResult {
    TCsvBoardLog recorder(log);
    return [this, board = ProgramBoard(*chip, image, family, recorder, job)] { BoardFinished(board); };
  });
}

void TfHatEeprom::bCancelClick() {
  FRunner.RequestStop();
  bCancel.set_sensitive(false);
  pbJob.set_text(FJobKind == TJobKind::Load ? "Stopping" : "Stopping after the page in progress");
}

void TfHatEeprom::StartJob(TJobKind kind, std::function<TJobResult(TChipJob& job)> work) {
  FJobKind = kind;
  // Written by the worker before it ends, read here only after it has been joined.
  auto result = std::make_shared<TJobResult>();
  FJobResult = result;
  SetChipCommandsSensitive(false);
  pbJob.set_fraction(0);
  pbJob.set_text("Starting");
  pbJob.show();
  bCancel.set_sensitive(true);
  bCancel.show();
  FRunner.Start([work = std::move(work), result](TChipJob& job) { *result = work(job); });
}

void TfHatEeprom::ShowJobProgress(const TJobProgress& progress) {
  if (!bCancel.get_sensitive()) return;  // "Stopping" stays until the job ends
  pbJob.set_fraction(std::max(pbJob.get_fraction(), ProgressFraction(FJobKind, progress)));
  pbJob.set_text(ProgressText(progress));
}

bool TfHatEeprom::ConfirmForJob(const std::string& question) {
  FAskingForJob = true;
  const TMsgButton answer =
      FDialogs->ShowMessage({TMsgKind::Question, question, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No});
  FAskingForJob = false;
  return answer == TMsgButton::Yes;
}

void TfHatEeprom::JobFinished() {
  pbJob.hide();
  bCancel.hide();
  SetChipCommandsSensitive(true);
  // The quit question is on screen: its answer decides whether the result is still wanted.
  if (FAskingToQuit) {
    FResultWaiting = true;
    return;
  }
  ReportJobResult();
}

void TfHatEeprom::ReportJobResult() {
  if (const std::shared_ptr<TJobResult> result = std::exchange(FJobResult, nullptr); result && *result) (*result)();
}

void TfHatEeprom::LoadFinished(const TReadOutcome& read) {
  FCtlr->TakeReadOutcome(read);
  // Stopped: the image is the old one, and so are the pages.
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) return;
  if (ReportFailure()) return;
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::WriteFinished(const char* message, const TWriteOutcome& outcome) {
  FCtlr->TakeWriteOutcome(message, outcome);
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) {
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobKind), WindowFailureText(FCtlr->LastFailure()));
    return;
  }
  if (ReportFailure()) return;
  Tell(*FDialogs, TMsgKind::Information, DoneText, DoneDetail(FCtlr->LastWriteTally()));
}

void TfHatEeprom::BoardFinished(const TBoardOutcome& board) {
  // The pages show the image with the board's own UUID, as it went to the chip.
  FCtlr->SetImage(board.image);
  const TShownImage shown = Snapshot();
  RefreshBuffer(shown);
  ShowAtoms(shown);
  FCtlr->TakeWriteOutcome(msg::WriteArray, board.write);
  if (board.record.Failed()) Tell(*FDialogs, TMsgKind::Error, "The board was not logged.", board.record.detail);
  if (board.Passed()) {
    ++FBoardsProgrammed;
    ShowStatus(BoardStatusText(FBoardsProgrammed, board.uuid));
    return;
  }
  ShowStatus(BoardFailedStatusText(FBoardsProgrammed));
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled)
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobKind), WindowFailureText(FCtlr->LastFailure()));
  else
    ReportFailure();
}

void TfHatEeprom::ShowStatus(const std::string& text) {
  lStatus.set_text(text);
  lStatus.set_tooltip_text(text);
}

void TfHatEeprom::SetChipCommandsSensitive(bool sensitive) {
  for (Gtk::Widget* command : std::initializer_list<Gtk::Widget*>{
           &miOpen, &miSave, &miLoad, &miFlash, &miBlank, &miProgramNext, &miInitAtoms, &miValidateAtom,
           &miDecodeImage, &miC16, &miC32, &miC64, &miC128, &miC256, &miLayoutClassic, &miLayoutHat,
           &miLayoutHatPlus, &miI2cDevice, &bNewUUID})
    command->set_sensitive(sensitive);
}

bool TfHatEeprom::MayQuit() {
  if (!FRunner.Running()) return true;
  FAskingToQuit = true;
  const TMsgButton answer = FDialogs->ShowMessage(
      {TMsgKind::Question, QuitQuestion(FJobKind), "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No});
  FAskingToQuit = false;
  if (answer == TMsgButton::Yes) {
    // A board stopped before it was verified is logged as failed by the job itself.
    FRunner.StopAndWait();
    FCtlr->CloseDevice();
    return true;
  }
  if (std::exchange(FResultWaiting, false)) ReportJobResult();
  return false;
}
