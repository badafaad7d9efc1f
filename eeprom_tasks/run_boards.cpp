/*
 * Runs the boards of a production run one after another, handing each to the run object and
 * telling the observer how far it is. Each pass waits for a board, programs it, checks the
 * conditions that end the run and, if asked to, waits for the board to be taken away. Whatever
 * ends the run goes through one lambda, which puts the reason, the failure and the counts into the
 * summary.
 */
#include "production_run.h"

TRunSummary RunBoards(TProductionRun& run, TChipAccess& chip, TBoardArrival& arrival, TProductionObserver& observer,
                      TChipJob& job) {
  TRunSummary summary;
  const TProductionRequest& request = run.Request();
  // The counts are read when the run ends, so they take in the board just finished.
  auto ended = [&](TRunEnd end, TFailure failure = {}) {
    summary.end = end;
    summary.failure = std::move(failure);
    summary.counts = run.Counts();
    return summary;
  };
  for (int64_t number = 1;; ++number) {
    observer.Waiting(true);
    TFailure failure;
    const TArrival placed = arrival.Await(true, failure);
    if (placed == TArrival::Stopped) return ended(TRunEnd::Stopped);
    if (placed == TArrival::DeviceFailure) return ended(TRunEnd::DeviceFailed, failure);

    TBoardOutcome board;
    // A refused serial repeats the attempt on the board already in place, so number stays the same
    // and no new arrival is awaited.
    for (;;) {
      board = run.ProgramNext(chip, job, [&](const TBoardData& data) { observer.Writing(number, data); });
      if (!run.SerialRefused()) break;
      observer.SerialRefused(number, board.setup);
    }
    // Stopped before its first write: not a board of the run; failure says
    // when its allocation could not be taken back.
    if (board.StoppedUnwritten()) return ended(TRunEnd::Stopped, board.record);
    if (!board.allocated) {
      if (run.SerialsEnded()) return ended(TRunEnd::SerialsEnded);
      return ended(TRunEnd::NoBoardData, board.setup);
    }
    observer.Finished(number, board, run.Counts());
    if (board.record.Failed()) return ended(TRunEnd::BoardStopped, board.record);
    if (board.StopsRun()) return ended(TRunEnd::BoardStopped, board.setup);
    // Boards that passed are compared, not boards tried: with a count of 3 and 2 passed, the loop
    // goes on however high number is.
    if (request.count && run.Counts().passed >= *request.count) return ended(TRunEnd::CountReached);
    if (observer.StopWanted()) return ended(TRunEnd::Stopped);
    if (!request.waitForBoard) continue;

    // Without this wait for removal, the finished board could be taken for the next one.
    observer.Waiting(false);
    const TArrival removed = arrival.Await(false, failure);
    if (removed == TArrival::Stopped) return ended(TRunEnd::Stopped);
    if (removed == TArrival::DeviceFailure) return ended(TRunEnd::DeviceFailed, failure);
  }
}
