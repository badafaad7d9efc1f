/*
 * Carries a production run on a worker thread and brings its events back to the main thread. The
 * worker wraps each event in a step, Post queues it and wakes the dispatcher, and OnDispatch runs
 * the queued steps in order on the main loop. Commands go the other way as flags: NextBoard and
 * Stop set them under FMutex and wake the worker. The same mutex guards the queue and both flags.
 * The worker's last step joins the thread and reports the end.
 */
#include "station_runner.h"

#include "chip_job.h"

// Tells the main thread what the run does, on the run's thread.
class TStationRunner::TObserver : public TProductionObserver {
 public:
  explicit TObserver(TStationRunner& runner) : FRunner(runner) {}
  void Waiting(bool forPlacement) override {
    FRunner.Post([&runner = FRunner, forPlacement] { runner.FHandlers.waiting(forPlacement); });
  }
  void Writing(int64_t number, const TBoardData& board) override {
    // The board is copied into the step, which runs later, when the worker's own object may be
    // gone or changed.
    FRunner.Post([&runner = FRunner, number, board] { runner.FHandlers.writing(number, board); });
  }
  void Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts& counts) override {
    FRunner.Post([&runner = FRunner, number, board, counts] { runner.FHandlers.finished(number, board, counts); });
  }
  void SerialRefused(int64_t, const TFailure& why) override {
    FRunner.Post([&runner = FRunner, why] { runner.FHandlers.serialRefused(why); });
  }
  bool StopWanted() override {
    std::lock_guard<std::mutex> lock(FRunner.FMutex);
    return FRunner.FStop;
  }

 private:
  TStationRunner& FRunner;
};

// A jig without presence detection: the operator says when a board is in.
class TStationRunner::TKeyArrival : public TBoardArrival {
 public:
  explicit TKeyArrival(TStationRunner& runner) : FRunner(runner) {}
  TArrival Await(bool placed, TFailure&) override {
    std::unique_lock<std::mutex> lock(FRunner.FMutex);
    // A press made before the worker gets here is kept in FNextBoard, so the wait ends at once.
    FRunner.FWake.wait(lock, [this] { return FRunner.FStop || FRunner.FNextBoard; });
    if (FRunner.FStop) return TArrival::Stopped;
    // Uses up the press, so that one press lets one wait through.
    FRunner.FNextBoard = false;
    return placed ? TArrival::Placed : TArrival::Removed;
  }

 private:
  TStationRunner& FRunner;
};

TStationRunner::TStationRunner(std::shared_ptr<TProductionRun> run, std::shared_ptr<TChipAccess> chip,
                               std::shared_ptr<TScannedSerials> serials, THandlers handlers)
    : FRun(std::move(run)), FChip(std::move(chip)), FSerials(std::move(serials)), FHandlers(std::move(handlers)) {
  FDispatcher.connect([this] { OnDispatch(); });
  if (FSerials) FSerials->OnAwaited([this] { Post([this] { FHandlers.awaitingScan(); }); });
  // Started last: the worker may post at once, and the dispatcher and the scan callback must be
  // connected by then.
  FWorker = std::thread([this] { Run(); });
}

TStationRunner::~TStationRunner() {
  Stop();
  // Not joinable when the step that reports the end has already joined it. Otherwise the join must
  // come before the members the worker uses are destroyed.
  if (FWorker.joinable()) FWorker.join();
}

void TStationRunner::NextBoard() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FNextBoard = true;
  }
  FWake.notify_all();
}

void TStationRunner::Stop() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  // The worker may be waiting for a scan, on the condition variable of FSerials, which FWake does
  // not reach.
  if (FSerials) FSerials->Stop();
}

void TStationRunner::Run() {
  TObserver observer(*this);
  // A board once started is finished: Stop waits for it, as the run's record does.
  TChipJob& job = NoChipJob();
  std::unique_ptr<TBoardArrival> arrival;
  if (FRun->Request().waitForBoard)
    arrival = JigPresence(*FChip, FChip->Clock(), FRun->Request().settle, [this] {
      std::lock_guard<std::mutex> lock(FMutex);
      return FStop;
    });
  else
    arrival = std::make_unique<TKeyArrival>(*this);
  const TRunSummary summary = RunBoards(*FRun, *FChip, *arrival, observer, job);
  Post([this, summary] {
    // Runs on the main thread as the worker's last posted step, so the join waits only for Run to
    // return. Running() is therefore already false when the ended handler is called.
    FWorker.join();
    FHandlers.ended(summary);
  });
}

void TStationRunner::Post(std::function<void()> step) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FSteps.push_back(std::move(step));
  }
  FDispatcher.emit();
}

void TStationRunner::OnDispatch() {
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      // One wake-up may run several steps, so a later one can find the queue empty.
      if (FSteps.empty()) return;
      step = std::move(FSteps.front());
      FSteps.pop_front();
    }
    // Called without the lock: a handler that calls Stop or NextBoard locks FMutex again, and the
    // worker can go on posting meanwhile.
    step();
  }
}
