// What the station view shows of a production run, as the run tells it: the
// verdict for the board in the jig, its serial and MACs, the reason of a
// failure, the counts and the last boards. Window rules without GTK.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "production_run.h"

// Ended: the run is over without a verdict in view, or on a failure of its own.
enum class TStationPhase { Waiting, Writing, Pass, Fail, Ended };

struct TStationBoardLine {
  std::string text;  // "#3  ACME-000003  PASS"
  bool passed = false;
};

class TStationState {
 public:
  // waitsForBoard: the jig's presence starts each board; else Space does.
  // serialsScanned: each board's serial is scanned into the scanner box.
  explicit TStationState(bool waitsForBoard, bool serialsScanned = false)
      : FWaitsForBoard(waitsForBoard), FSerialsScanned(serialsScanned) {}

  void Waiting(bool forPlacement);
  // Space or Enter was taken: a second press before the board is written starts no other.
  void BoardStarted() { FAwaiting = false; }
  // The run waits for the board's serial from the scanner.
  void AwaitingScan();
  // A serial was scanned for the next board.
  void Scanned(const std::string& serial) { FNextSerial = serial; }
  // The serial scanned for the board in the jig was refused; another is awaited.
  void SerialRefused(const TFailure& why);
  void Writing(int64_t number, const TBoardData& board);
  void Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts& counts);
  // Escape: the run stops after the board in progress.
  void StopAsked() { FStopAsked = true; }
  void Ended(const TRunSummary& summary);

  TStationPhase Phase() const { return FPhase; }
    // "WAITING", "WRITING", "PASS", "FAIL", "STOPPED" (ended with no verdict in view).
  const char* Word() const;
  const std::string& Serial() const { return FSerial; }
  const std::string& Macs() const { return FMacs; }  // "02:12:34:00:00:2a, 02:12:34:00:00:2b"
  const std::string& Reason() const { return FReason; }
  // What the operator does next: "Put the next board on the jig", "Press Space ...".
  std::string Hint() const;
  // "3 passed, 1 failed".
  std::string CountsText() const;
  // Newest first, at most LastBoardsShown.
  const std::deque<TStationBoardLine>& LastBoards() const { return FLastBoards; }
  static constexpr size_t LastBoardsShown = 10;
  // Space, or Enter in the scanner box, starts the next board now.
  bool TakesNextBoard() const { return !FWaitsForBoard && FAwaiting && !FStopAsked && !FEnded; }
  bool RunEnded() const { return FEnded; }

 private:
  bool FWaitsForBoard;
  bool FSerialsScanned;
  TStationPhase FPhase = TStationPhase::Waiting;
  bool FAwaiting = false;     // the run waits for a board to come (or go, with presence)
  bool FForPlacement = true;  // what it waits for
  bool FAwaitingScan = false;
  std::string FNextSerial;  // scanned, not yet the run's
  bool FStopAsked = false;
  bool FEnded = false;
  std::string FSerial, FMacs, FReason;
  TProductionCounts FCounts;
  std::deque<TStationBoardLine> FLastBoards;
};
