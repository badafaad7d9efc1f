// The chip commands: each runs as a job on a worker thread while the window stays
// live, and is finished here, on the main thread, when the job ends.
#include <algorithm>
#include <utility>

#include "decode_messages.h"
#include "job_texts.h"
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
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
  StartJob(TJobKind::Program, [this](TChipJob& job) { FCtlr->FlashEeprom(job); });
}

void TfHatEeprom::bCancelClick() {
  FRunner.RequestStop();
  bCancel.set_sensitive(false);
  pbJob.set_text(FJobState.Kind() == TJobKind::Load ? "Stopping" : "Stopping after the page in progress");
}

void TfHatEeprom::StartJob(TJobKind kind, std::function<void(TChipJob& job)> work) {
  FJobState.JobStarted(kind);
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
  pbJob.set_fraction(std::max(pbJob.get_fraction(), ProgressFraction(FJobState.Kind(), progress)));
  pbJob.set_text(ProgressText(progress));
}

bool TfHatEeprom::ConfirmForJob(const std::string& question) {
  FJobState.JobQuestionShown();
  const TMsgButton answer =
      FDialogs->ShowMessage({TMsgKind::Question, question, "", {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No});
  FJobState.JobQuestionAnswered();
  return answer == TMsgButton::Yes;
}

void TfHatEeprom::JobFinished() {
  pbJob.hide();
  bCancel.hide();
  SetChipCommandsSensitive(true);
  // While the quit question is on screen, its answer decides whether the result is still wanted.
  if (FJobState.JobEnded()) ReportJobResult();
}

void TfHatEeprom::ReportJobResult() {
  switch (FJobState.Kind()) {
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
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobState.Kind()), FCtlr->LastErrorDetail());
    return;
  }
  if (ReportFailure()) return;
  Tell(*FDialogs, TMsgKind::Information, DoneText, DoneDetail(FCtlr->LastWriteTally()));
}

void TfHatEeprom::RecordBoard(bool passed) {
  FProduction.RecordBoard(*FDialogs, FSettings.productionLog,
                          UuidTextFor(FCtlr->Atoms().vendor.uuid, FamilyOf(FCtlr->Layout())), passed);
}

void TfHatEeprom::BoardFinished() {
  const bool passed = FCtlr->LastError().empty();
  RecordBoard(passed);
  if (passed) return;
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled)
    Tell(*FDialogs, TMsgKind::Warning, StoppedText(FJobState.Kind()), FCtlr->LastErrorDetail());
  else
    ReportFailure();
}

void TfHatEeprom::SetChipCommandsSensitive(bool sensitive) {
  for (Gtk::Widget* command : FChipCommands) command->set_sensitive(sensitive);
}

bool TfHatEeprom::MayQuit() {
  switch (FJobState.QuitRequested()) {
    case TJobQuitState::TQuitStep::QuitNow: return true;
    case TJobQuitState::TQuitStep::Ignore: return false;
    case TJobQuitState::TQuitStep::Ask: break;
  }
  const bool yes = FDialogs->ShowMessage({TMsgKind::Question, QuitQuestion(FJobState.Kind()), "",
                                          {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) == TMsgButton::Yes;
  switch (FJobState.QuitAnswered(yes)) {
    case TJobQuitState::TAfterAnswer::KeepRunning: return false;
    case TJobQuitState::TAfterAnswer::ShowResult: ReportJobResult(); return false;
    case TJobQuitState::TAfterAnswer::StopJobAndQuit:
      FRunner.StopAndWait();
      FCtlr->CloseDevice();
      if (FJobState.Kind() == TJobKind::Program) RecordBoard(false);  // stopped before it was verified
      return true;
    case TJobQuitState::TAfterAnswer::DropResultAndQuit:
      FCtlr->CloseDevice();
      if (FJobState.Kind() == TJobKind::Program) RecordBoard(FCtlr->LastError().empty());  // as it ended
      return true;
  }
  return true;
}
