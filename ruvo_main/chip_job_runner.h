// Runs one chip operation at a time on a worker thread, so that the window stays
// live. What the operation reports or asks comes back to the main loop through a
// Glib::Dispatcher: the handlers run on the main thread only.
#pragma once

#include <glibmm/dispatcher.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "write_tally.h"
#include <thread>

#include "chip_job.h"
#include "job_progress.h"

class TChipJobRunner {
 public:
  struct THandlers {
    std::function<void(const TJobProgress&)> progress;
    // Answers a question the operation asks; the worker waits for the answer.
    std::function<bool(const std::string& question)> confirm;
    // Confirms the pages a write is about to change; the worker waits the same way.
    std::function<bool(const TWriteTally& planned)> confirmWrites;
    // The worker has ended and is joined.
    std::function<void()> finished;
  };

  // Made on the main thread, whose main loop then runs the handlers.
  explicit TChipJobRunner(THandlers handlers);
  // Stops a running operation and waits for it.
  ~TChipJobRunner();
  TChipJobRunner(const TChipJobRunner&) = delete;
  TChipJobRunner& operator=(const TChipJobRunner&) = delete;

  bool Running() const { return FWorker.joinable(); }
  // Runs work on a worker thread; only one at a time.
  void Start(std::function<void(TChipJob& job)> work);
  // The operation stops at its next page or read piece; a pending question is answered no.
  void RequestStop();
  // Stops the operation and waits for the worker, on the main thread; the finished
  // handler is then not called.
  void StopAndWait();

 private:
  class TWorkerJob : public TChipJob {
   public:
    explicit TWorkerJob(TChipJobRunner& runner) : FRunner(runner) {}
    void Progress(TChipPhase phase, uint32_t done, uint32_t total) override;
    bool StopRequested() override { return FRunner.FStop; }
    bool Confirm(const std::string& question) override;
    bool ConfirmWrites(const TWriteTally& planned) override;

   private:
    TChipJobRunner& FRunner;
  };

  // The worker waits until the main thread has run ask; its answer, or no when stopped.
  bool AskOnMainThread(std::function<bool()> ask);
  // Wakes the main loop unless a wake-up is already on its way; FMutex held.
  void NotifyLocked();
  // On the main thread: hands on what the worker left.
  void OnDispatch();

  THandlers FHandlers;
  Glib::Dispatcher FDispatcher;
  std::thread FWorker;
  std::atomic<bool> FStop{false};
  bool FDispatching = false;  // main thread only

  std::mutex FMutex;
  std::condition_variable FAnswered;
  bool FNotified = false;
  std::optional<TJobProgress> FProgress;
  std::function<bool()> FQuestion;  // empty: none
  std::optional<bool> FAnswer;
  bool FDone = false;
};
