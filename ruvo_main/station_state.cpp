#include "station_state.h"

#include "window_failure_text.h"

namespace {
std::string MacsText(const std::vector<std::string>& macs) {
  std::string text;
  for (const std::string& mac : macs) text += (text.empty() ? "" : ", ") + mac;
  return text;
}

// The first line of a failure's text: what the list and the large type can hold.
std::string Headline(const std::string& text) { return text.substr(0, text.find('\n')); }

// Why the board failed: its set-up, its write and verify, or its record.
std::string BoardReason(const TBoardOutcome& board) {
  if (board.setup.Failed()) return WindowFailureText(board.setup);
  if (board.write.failure.Failed()) return WindowFailureText(board.write.failure);
  if (board.record.Failed()) return "Not recorded: " + WindowFailureText(board.record);
  return "";
}
}  // namespace

void TStationState::Waiting(bool forPlacement) {
  FAwaiting = true;
  FForPlacement = forPlacement;
  // With Space to start a board, the verdict stays until the next one: the board is still in the jig.
  if (forPlacement && FWaitsForBoard) {
    FPhase = TStationPhase::Waiting;
    FSerial.clear();
    FMacs.clear();
    FReason.clear();
  }
}

void TStationState::AwaitingScan() {
  FAwaiting = false;
  FAwaitingScan = true;
}

void TStationState::SerialRefused(const TFailure& why) {
  FAwaiting = false;
  FAwaitingScan = true;
  // Not a verdict: the board in the jig is not written yet.
  FPhase = TStationPhase::Waiting;
  FSerial.clear();
  FMacs.clear();
  FNextSerial.clear();
  FReason = WindowFailureText(why);
}

void TStationState::Writing(int64_t, const TBoardData& board) {
  FAwaiting = false;
  FAwaitingScan = false;
  FNextSerial.clear();
  FPhase = TStationPhase::Writing;
  FSerial = board.serial;
  FMacs = MacsText(board.macs);
  FReason.clear();
}

void TStationState::Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts& counts) {
  FAwaiting = false;
  const bool passed = board.Passed() && !board.record.Failed();
  FPhase = passed ? TStationPhase::Pass : TStationPhase::Fail;
  FSerial = board.board.serial;
  FMacs = MacsText(board.board.macs);
  FReason = passed ? "" : BoardReason(board);
  FCounts = counts;
  std::string line = "#" + std::to_string(number) + "  " + FSerial + "  " + (passed ? "PASS" : "FAIL");
  if (!passed) line += ": " + Headline(FReason);
  FLastBoards.push_front({line, passed});
  if (FLastBoards.size() > LastBoardsShown) FLastBoards.pop_back();
}

void TStationState::Ended(const TRunSummary& summary) {
  FAwaiting = false;
  FAwaitingScan = false;
  FEnded = true;
  FCounts = summary.counts;
  // The last verdict stays in view, unless the run ended on a failure of its own.
  if (summary.failure.Failed()) {
    FReason = WindowFailureText(summary.failure);
    FPhase = TStationPhase::Ended;
  } else if (FPhase == TStationPhase::Waiting || FPhase == TStationPhase::Writing) {
    FPhase = TStationPhase::Ended;
  }
}

const char* TStationState::Word() const {
  switch (FPhase) {
    case TStationPhase::Waiting: return "WAITING";
    case TStationPhase::Writing: return "WRITING";
    case TStationPhase::Pass: return "PASS";
    case TStationPhase::Fail: return "FAIL";
    case TStationPhase::Ended: return "STOPPED";
  }
  return "";
}

std::string TStationState::Hint() const {
  if (FEnded) return "The station has stopped";
  if (FStopAsked) return FAwaiting || FAwaitingScan ? "Stopping" : "Stopping after the board in progress";
  if (FAwaitingScan) return "Scan the board's serial into the scanner box";
  if (!FAwaiting) return "Writing: leave the board in the jig";
  const std::string scanned = FNextSerial.empty() ? "" : " (serial " + FNextSerial + " scanned)";
  if (!FWaitsForBoard) {
    if (FSerialsScanned && FNextSerial.empty()) return "Scan the next board's serial: Enter programs the board";
    return "Press Space (or Enter in the scanner box) to program the next board" + scanned;
  }
  if (!FForPlacement) return "Take the board off the jig";
  if (FSerialsScanned && FNextSerial.empty()) return "Put the next board on the jig and scan its serial";
  return "Put the next board on the jig" + scanned;
}

std::string TStationState::CountsText() const {
  return std::to_string(FCounts.passed) + " passed, " + std::to_string(FCounts.failed) + " failed";
}
