/*
 * Carries an operation on a worker thread and passes its progress, questions and end to the main
 * thread through fields guarded by FMutex, with a dispatcher wake-up. For a question the worker
 * sleeps on FAnswered until OnDispatch has the answer or a stop is requested.
 */
#include "chip_job_runner.h"

#include <utility>

TChipJobRunner::TChipJobRunner(THandlers handlers) : FHandlers(std::move(handlers)) {
  FDispatcher.connect(sigc::mem_fun(*this, &TChipJobRunner::OnDispatch));
}

TChipJobRunner::~TChipJobRunner() { StopAndWait(); }

void TChipJobRunner::Start(std::function<void(TChipJob& job)> work) {
  FStop = false;
  {
    const std::lock_guard<std::mutex> lock(FMutex);
    FProgress.reset();
    FQuestion = nullptr;
    FAnswer.reset();
    FDone = false;
  }
  // The previous worker must be joined by now: assigning over a joinable std::thread terminates
  // the program.
  FWorker = std::thread([this, work = std::move(work)] {
    TWorkerJob job(*this);
    work(job);
    const std::lock_guard<std::mutex> lock(FMutex);
    FDone = true;
    NotifyLocked();
  });
}

void TChipJobRunner::RequestStop() {
  FStop = true;
  // Taking the mutex keeps the notification from falling between the worker's check of FStop and
  // its sleep.
  const std::lock_guard<std::mutex> lock(FMutex);
  FAnswered.notify_all();
}

void TChipJobRunner::StopAndWait() {
  if (!Running()) return;
  RequestStop();
  // Joined without holding FMutex, which the worker needs in order to finish.
  FWorker.join();
  const std::lock_guard<std::mutex> lock(FMutex);
  FDone = false;  // a wake-up still on its way then finds nothing to hand on
  FProgress.reset();
}

void TChipJobRunner::NotifyLocked() {
  if (FNotified) return;
  FNotified = true;
  FDispatcher.emit();
}

void TChipJobRunner::TWorkerJob::Progress(TChipPhase phase, uint32_t done, uint32_t total) {
  const std::lock_guard<std::mutex> lock(FRunner.FMutex);
  // Replaces a report not yet shown, so a slow main loop sees the latest one.
  FRunner.FProgress = TJobProgress{phase, done, total};
  FRunner.NotifyLocked();
}

bool TChipJobRunner::TWorkerJob::Confirm(const std::string& question) {
  return FRunner.AskOnMainThread(
      [this, question] { return FRunner.FHandlers.confirm && FRunner.FHandlers.confirm(question); });
}

bool TChipJobRunner::TWorkerJob::ConfirmWrites(const TWriteTally& planned) {
  return FRunner.AskOnMainThread(
      [this, planned] { return FRunner.FHandlers.confirmWrites && FRunner.FHandlers.confirmWrites(planned); });
}

bool TChipJobRunner::AskOnMainThread(std::function<bool()> ask) {
  std::unique_lock<std::mutex> lock(FMutex);
  if (FStop) return false;
  FQuestion = std::move(ask);
  FAnswer.reset();
  NotifyLocked();
  FAnswered.wait(lock, [this] { return FAnswer.has_value() || FStop; });
  // A stop overrides a yes that arrived together with it.
  const bool yes = FAnswer.value_or(false) && !FStop;
  FQuestion = nullptr;
  FAnswer.reset();
  return yes;
}

void TChipJobRunner::OnDispatch() {
  // A question's box runs the main loop: a wake-up meanwhile is left to the call
  // that asked, which looks again once the box is answered.
  if (FDispatching) return;
  FDispatching = true;
  for (;;) {
    std::unique_lock<std::mutex> lock(FMutex);
    // Cleared before the fields are taken, so later news sends a fresh wake-up.
    FNotified = false;
    const std::optional<TJobProgress> progress = std::exchange(FProgress, std::nullopt);
    // With an answer set, the worker has not yet cleared its question; it must not be asked twice.
    const std::function<bool()> question = FAnswer ? nullptr : FQuestion;
    const bool done = std::exchange(FDone, false);
    lock.unlock();

    if (progress && FHandlers.progress) FHandlers.progress(*progress);
    if (question) {
      const bool yes = question();
      lock.lock();
      FAnswer = yes;
      FAnswered.notify_all();
      continue;
    }
    if (done) {
      FWorker.join();
      // Reset before the handler, which may start the next job.
      FDispatching = false;
      if (FHandlers.finished) FHandlers.finished();
      return;
    }
    if (!progress) break;
  }
  FDispatching = false;
}
