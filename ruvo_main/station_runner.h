// Runs a production run board after board on a worker thread for the station
// view. What the run tells comes back to the main loop through a
// Glib::Dispatcher, in order: the handlers run on the main thread only.
#pragma once

#include <glibmm/dispatcher.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "production_run.h"
#include "scanned_serials.h"

class TStationRunner {
 public:
  struct THandlers {
    std::function<void(bool forPlacement)> waiting;
    // The run waits for the board's serial from the scanner.
    std::function<void()> awaitingScan;
    // The serial scanned for the board was refused: another is scanned for it.
    std::function<void(const TFailure& why)> serialRefused;
    std::function<void(int64_t number, const TBoardData& board)> writing;
    std::function<void(int64_t number, const TBoardOutcome& board, const TProductionCounts& counts)> finished;
    // The run has ended and its worker is joined.
    std::function<void(const TRunSummary& summary)> ended;
  };

  // Made on the main thread, whose main loop then runs the handlers. The run
  // and the chip are the worker's until it ends. serials: the run's scanned
  // serials, when it takes them from the scanner.
  TStationRunner(std::shared_ptr<TProductionRun> run, std::shared_ptr<TChipAccess> chip,
                 std::shared_ptr<TScannedSerials> serials, THandlers handlers);
  // Stops after the board in progress and waits; the handlers are then not called.
  ~TStationRunner();
  TStationRunner(const TStationRunner&) = delete;
  TStationRunner& operator=(const TStationRunner&) = delete;

  bool Running() const { return FWorker.joinable(); }
  // A board was put on a jig that has no presence detection: program it.
  void NextBoard();
  // Ends the run after the board in progress, or at once while it waits.
  void Stop();

 private:
  class TObserver;
  class TKeyArrival;
  void Run();
  // Queues what the main thread is to do, and wakes it.
  void Post(std::function<void()> step);
  void OnDispatch();

  std::shared_ptr<TProductionRun> FRun;
  std::shared_ptr<TChipAccess> FChip;
  std::shared_ptr<TScannedSerials> FSerials;
  THandlers FHandlers;
  Glib::Dispatcher FDispatcher;
  std::thread FWorker;

  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStop = false;
  bool FNextBoard = false;
  std::deque<std::function<void()>> FSteps;
};
