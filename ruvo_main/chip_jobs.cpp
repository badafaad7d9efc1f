// The chip jobs on screen: each runs on a worker thread while the window stays
// live, with its progress and Cancel beside the menu. The chip commands make
// Load, Flash, Verify and Blank; Program next board is made here. The worker
// gets copies of what it needs (the image, the chip for its use alone) and calls
// a use case; what the use case returns is applied on the main thread when the
// job ends.
#include <algorithm>
#include <filesystem>
#include <utility>

#include "chip_tasks.h"
#include "decode_messages.h"
#include "image_file_tasks.h"
#include "job_texts.h"
#include "board_question.h"
#include "board_settings.h"
#include "main_window.h"
#include "production_registry.h"
#include "window_failure_text.h"
#include "window_tell.h"

void TfHatEeprom::miLoadClick() { StartJob(FChipCmds->Load()); }

void TfHatEeprom::miFlashClick() {
  StartJob(FChipCmds->Flash(WriteProtectPlanOf(FSettings.writeProtect, FSeams.gpio)));
}

void TfHatEeprom::miVerifyClick() { StartJob(FChipCmds->Verify()); }

void TfHatEeprom::miBlankClick() {
  StartJob(FChipCmds->Blank(WriteProtectPlanOf(FSettings.writeProtect, FSeams.gpio)));
}

std::shared_ptr<TProductionRun> TfHatEeprom::OpenRunForScreen(bool waitForBoard,
                                                              std::shared_ptr<TScannedSerials> serials) {
  // The image on screen, built, opened or read, every atom kept; each board gets its own UUID in it.
  const TEpromBuffer image = *FCtlr->Buffer();
  TProductionRequest request = ProductionRequestOf(FSettings, image, FamilyOf(FCtlr->Layout()));
  request.place = FCtlr->Place();
  request.capacity = FCtlr->Capacity();
  request.pageSize = FCtlr->PageSize();
  request.waitForBoard = waitForBoard;
  if (const std::optional<TRequestProblem> problem = CheckProductionRequest(request)) {
    if (problem->field == TRequestField::Image)
      Tell(*FDialogs, TMsgKind::Error, "The image on screen cannot take a UUID for each board.", problem->detail);
    else
      Tell(*FDialogs, TMsgKind::Error, "The production settings cannot be used.", ProductionProblemText(*problem));
    return nullptr;
  }
  if (request.serialsScanned && !serials) {
    Tell(*FDialogs, TMsgKind::Error, "The board was not programmed.",
         "Its serial comes from a barcode scanner: program boards in View > Station, or untick \"Serials from a "
         "barcode scanner\" in Settings > Production….");
    return nullptr;
  }
  // As on the command line, a registry named needs no log; without one the
  // registry is production.sqlite beside the log, which is asked for once.
  if (!request.log && !request.registry) {
    const std::optional<std::string> log = FDialogs->ChooseLogFile();
    if (!log) return nullptr;
    FSettings.production.log = *log;
    SaveSettings();
    request.log = *log;
  }
  const std::string registry = ProductionRegistryPlace(request);
  if (FDialogs->ShowMessage(ProgramBoardQuestion(DecodeImage(image, request.fallback), request.place, request.log,
                                                 registry)) != TMsgButton::Yes)
    return nullptr;
  TProductionSeams seams;
  seams.gpio = FSeams.gpio;
  if (request.serialsScanned) seams.scanSerial = [serials] { return serials->Take(); };
  TRunOpening opening = OpenProductionRun(request, seams);
  // A registry named that is not there may be a typo: made only when asked.
  if (opening.registryMissing &&
      FDialogs->ShowMessage({TMsgKind::Question, "The registry " + RegistryText(registry) + " does not exist.",
                             "Create it? Its boards' serials and MACs start from Settings > Production….",
                             {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) == TMsgButton::Yes) {
    request.createRegistry = true;
    opening = OpenProductionRun(request, seams);
  }
  if (!opening.run) {
    if (!opening.registryMissing || request.createRegistry)
      Tell(*FDialogs, TMsgKind::Error, "The board was not programmed.",
           opening.problem ? ProductionProblemText(*opening.problem) : WindowFailureText(opening.failure));
    return nullptr;
  }
  return std::move(opening.run);
}

void TfHatEeprom::miProgramNextClick() {
  // A new run for a new image or new settings, after one question; the next boards of it go without.
  if (!FProductionRun || *FCtlr->Buffer() != FLastBoardImage) {
    FProductionRun.reset();
    FProductionRun = OpenRunForScreen(false, nullptr);
    if (!FProductionRun) return;
  }
  // The job records the board itself, also when quitting stops it before the verify.
  StartJob(TJobKind::Program, [this, chip = FCtlr->Chip(), run = FProductionRun](TChipJob& job) -> TJobResult {
    return [this, board = run->ProgramNext(*chip, job, {}), counts = run->Counts()] { BoardFinished(board, counts); };
  });
}

void TfHatEeprom::miStationClick() {
  // The station's run is its own: Program next board asks again after it.
  FProductionRun.reset();
  const auto serials = FSettings.production.serialsScanned ? std::make_shared<TScannedSerials>() : nullptr;
  const std::shared_ptr<TProductionRun> run = OpenRunForScreen(FSettings.production.waitForBoard, serials);
  if (!run) return;
  SetChipCommandsSensitive(false);
  FStation = TStationWindow::Create(*this, run, FCtlr->Chip(), serials, [this] {
    // Not from within the station's own handler.
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this] {
          FStation.reset();
          SetChipCommandsSensitive(true);
        },
        *this));
  });
}

void TfHatEeprom::bCancelClick() {
  FRunner.RequestStop();
  bCancel.set_sensitive(false);
  pbJob.set_text(WritesChip(FJobState.Kind()) ? "Stopping after the page in progress" : "Stopping");
}

void TfHatEeprom::StartJob(TJobKind kind, std::function<TJobResult(TChipJob& job)> work) {
  FJobState.JobStarted(kind);
  // Written by the worker before it ends, read here only after it has been joined.
  auto result = std::make_shared<TJobResult>();
  FJobResult = result;
  SetChipCommandsSensitive(false);
  pbJob.set_fraction(0);
  pbJob.set_text("Starting");
  pbJob.get_accessible()->set_name(ProgressName(kind));
  pbJob.show();
  bCancel.set_sensitive(true);
  bCancel.show();
  FRunner.Start([work = std::move(work), result](TChipJob& job) { *result = work(job); });
}

void TfHatEeprom::StartJob(const std::optional<TChipJobPlan>& plan) {
  if (!plan) return;
  StartJob(plan->kind, [this, work = plan->work](TChipJob& job) -> TJobResult {
    return [this, apply = work(job)] { ShowOutcome(apply()); };
  });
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

bool TfHatEeprom::ConfirmJobWrites(const TWriteTally& planned) {
  FJobState.JobQuestionShown();
  const bool yes = FChipCmds->ConfirmFlash(planned);
  FJobState.JobQuestionAnswered();
  return yes;
}

void TfHatEeprom::JobFinished() {
  pbJob.hide();
  bCancel.hide();
  SetChipCommandsSensitive(true);
  // While the quit question is on screen, its answer decides whether the result is still wanted.
  if (FJobState.JobEnded()) ReportJobResult();
}

void TfHatEeprom::ReportJobResult() {
  if (const std::shared_ptr<TJobResult> result = std::exchange(FJobResult, nullptr); result && *result) (*result)();
}

void TfHatEeprom::BoardFinished(const TBoardOutcome& board, const TProductionCounts& counts) {
  // Never written: its image could not be made, the write-protect line not had,
  // or Cancel came first (the board then took nothing).
  if (board.setup.Failed() || board.StoppedUnwritten()) {
    const TFailure& why = board.setup.Failed() ? board.setup : board.write.failure;
    Tell(*FDialogs, why.kind == TFailureKind::Cancelled ? TMsgKind::Warning : TMsgKind::Error,
         "The board was not programmed.", WindowFailureText(why));
    if (board.record.Failed()) Tell(*FDialogs, TMsgKind::Error, "The board was not logged.", WindowFailureText(board.record));
    return;
  }
  // The pages show the image with the board's own UUID, as it went to the chip.
  FCtlr->SetImage(board.image);
  FLastBoardImage = board.image;
  const TShownImage shown = Snapshot();
  FPages.ShowBuffer(shown);
  FPages.ShowAtoms(shown);
  FCtlr->TakeWriteOutcome(msg::WriteArray, board.write);
  if (board.record.Failed()) Tell(*FDialogs, TMsgKind::Error, "The board was not logged.", WindowFailureText(board.record));
  FProduction.ShowBoard(board, counts);
  if (board.Passed()) {
    // The chip holds the image on screen, verified.
    FImage.OnChip();
    set_title(FImage.Title());
    return;
  }
  if (FCtlr->LastFailureKind() == TFailureKind::Cancelled)
    FDialogs->ShowMessage(StoppedBox(FJobState.Kind(), FCtlr->LastFailure()));
  else
    ReportFailure();
}

void TfHatEeprom::SetChipCommandsSensitive(bool sensitive) {
  for (Gtk::Widget* command : FChipCommands) command->set_sensitive(sensitive);
  FPages.SetCustomCommandsSensitive(sensitive);
}

bool TfHatEeprom::MayQuit() {
  switch (FJobState.QuitRequested()) {
    case TJobQuitState::TQuitStep::QuitNow: return true;
    case TJobQuitState::TQuitStep::Ignore: return false;
    case TJobQuitState::TQuitStep::Ask: break;
  }
  const std::string lost = FImage.Changed() ? "The changes on screen, in no file and on no chip, are lost too." : "";
  const bool yes = FDialogs->ShowMessage({TMsgKind::Question, QuitQuestion(FJobState.Kind()), lost,
                                          {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No}) == TMsgButton::Yes;
  switch (FJobState.QuitAnswered(yes)) {
    case TJobQuitState::TAfterAnswer::KeepRunning: return false;
    case TJobQuitState::TAfterAnswer::ShowResult: ReportJobResult(); return false;
    case TJobQuitState::TAfterAnswer::StopJobAndQuit:
      FRunner.StopAndWait();
      FCtlr->CloseDevice();
      return true;
    case TJobQuitState::TAfterAnswer::DropResultAndQuit:
      // A board the job ended on is in the log already, as it ended.
      FCtlr->CloseDevice();
      return true;
  }
  return true;
}
