// The chip commands: each runs as a job on a worker thread while the window stays
// live, and is finished here, on the main thread, when the job ends.
#include <algorithm>
#include <ctime>
#include <utility>

#include "decode_messages.h"
#include "job_texts.h"
#include "production_log.h"
#include "text_files.h"
#include "tf_hat_eeprom.h"
#include "uuid_text.h"
#include "window_tell.h"

namespace {
const char DoneText[] = "Done";
}  // namespace

void TfHatEeprom::miLoadClick() {
  StartJob(TJobKind::Load, [this](TChipJob& job) { FCtlr->ReadEeprom(job); });
}

void TfHatEeprom::miFlashClick() {
  // The image about to be written, checked as the Pi will read it.
  const TMessage confirm = FlashConfirmation(DecodeImage(*FCtlr->Buffer(), FamilyOf(FCtlr->Layout())));
  if (FDialogs->ShowMessage(confirm) != TMsgButton::OK) return;
  StartJob(TJobKind::Flash, [this](TChipJob& job) { FCtlr->FlashEeprom(job); });
}

void TfHatEeprom::miBlankClick() {
  StartJob(TJobKind::Blank, [this](TChipJob& job) { FCtlr->BlankEeprom(job); });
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
  StartJob(TJobKind::Program, [this](TChipJob& job) { FCtlr->FlashEeprom(job); });
}

void TfHatEeprom::bCancelClick() {
  FRunner.RequestStop();
  bCancel.set_sensitive(false);
  pbJob.set_text(FJobKind == TJobKind::Load ? "Stopping" : "Stopping after the page in progress");
}

void TfHatEeprom::StartJob(TJobKind kind, std::function<void(TChipJob& job)> work) {
  FJobKind = kind;
  SetChipCommandsSensitive(false);
  pbJob.set_fraction(0);
  pbJob.set_text("Starting");
  pbJob.show();
  bCancel.set_sensitive(true);
  bCancel.show();
  FRunner.Start(std::move(work));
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
  switch (FJobKind) {
    case TJobKind::Load: LoadFinished(); break;
    case TJobKind::Flash:
    case TJobKind::Blank: WriteFinished(); break;
    case TJobKind::Program: BoardFinished(); break;
  }
}

void TfHatEeprom::LoadFinished() {
  // Stopped: the image is the old one, and so are the pages.
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) return;
  if (ReportFailure()) return;
  FCtlr->ParseAtoms();
  ShowDecodedImage();
}

void TfHatEeprom::WriteFinished() {
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled) {
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobKind), FCtlr->LastErrorDetail());
    return;
  }
  if (ReportFailure()) return;
  Tell(*FDialogs, TMsgKind::Information, DoneText, DoneDetail(FCtlr->LastWriteTally()));
}

std::string TfHatEeprom::LogBoard(bool passed) {
  const std::string uuid = UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout()));
  try {
    AppendProductionLine(FSettings.productionLog, ProductionLogLine(std::time(nullptr), uuid, passed));
  } catch (const TFailed& failed) {
    Tell(*FDialogs, TMsgKind::Error, "The board was not logged.", failed.failure.detail);
  }
  return uuid;
}

void TfHatEeprom::BoardFinished() {
  const bool passed = FCtlr->LastError().empty();
  const std::string uuid = LogBoard(passed);
  if (passed) {
    ++FBoardsProgrammed;
    ShowStatus(BoardStatusText(FBoardsProgrammed, uuid));
    return;
  }
  ShowStatus(BoardFailedStatusText(FBoardsProgrammed));
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled)
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobKind), FCtlr->LastErrorDetail());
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
    FRunner.StopAndWait();
    FCtlr->CloseDevice();
    if (FJobKind == TJobKind::Program) LogBoard(false);  // stopped before it was verified
    return true;
  }
  if (std::exchange(FResultWaiting, false)) ReportJobResult();
  return false;
}
