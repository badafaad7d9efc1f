// What the station view shows as a run goes: the verdict, the board's values,
// the reason of a failure, what the operator does next, the last boards.
#include "station_state.h"

#include <gtest/gtest.h>

namespace {
TFailure Failure(TFailureKind kind, const std::string& detail) {
  TFailure failure;
  failure.kind = kind;
  failure.detail = detail;
  return failure;
}

// Two MAC addresses, so that the text from Macs() shows how they are joined.
TBoardData Board(const std::string& serial) { return {serial, {"02:12:34:00:00:2a", "02:12:34:00:00:2b"}, {}, 0}; }

TBoardOutcome Outcome(const std::string& serial, bool passed) {
  TBoardOutcome outcome;
  outcome.allocated = true;
  outcome.board = Board(serial);
  // Pass or fail hangs on write.failure alone: a passed outcome leaves it unset.
  if (!passed) outcome.write.failure = Failure(TFailureKind::VerifyMismatch, "The chip does not hold the image: 0x0010 differs.");
  return outcome;
}

TEST(StationState, SpaceStartsEachBoardAndTheVerdictStaysUntilTheNext) {
  TStationState s(false);
  EXPECT_STREQ(s.Word(), "WAITING");
  EXPECT_FALSE(s.TakesNextBoard()) << "before the run waits";
  // A new state does not accept a board yet; it takes one only after the run reports that it
  // waits.
  s.Waiting(true);
  EXPECT_TRUE(s.TakesNextBoard());
  EXPECT_EQ(s.Hint(), "Press Space (or Enter in the scanner box) to program the next board");
  // Covers the gap between the key press and the run's call to Writing. Without it the state would
  // still count as waiting, and a second press would be accepted.
  s.BoardStarted();
  EXPECT_FALSE(s.TakesNextBoard()) << "a second Space would write the same board again";

  s.Writing(1, Board("ACME-000001"));
  EXPECT_STREQ(s.Word(), "WRITING");
  EXPECT_EQ(s.Serial(), "ACME-000001");
  EXPECT_FALSE(s.TakesNextBoard());
  s.Finished(1, Outcome("ACME-000001", true), {1, 0});
  // Without presence detection nobody knows when the board leaves the jig, so waiting again keeps
  // PASS in view. The next Writing replaces it.
  s.Waiting(true);
  EXPECT_EQ(s.Phase(), TStationPhase::Pass) << "the board is still in the jig";
  EXPECT_EQ(s.Macs(), "02:12:34:00:00:2a, 02:12:34:00:00:2b");
  EXPECT_EQ(s.Reason(), "");
  EXPECT_EQ(s.CountsText(), "1 passed, 0 failed");

  s.Writing(2, Board("ACME-000002"));
  // The last argument carries the run's totals, passed first and then failed.
  s.Finished(2, Outcome("ACME-000002", false), {1, 1});
  EXPECT_STREQ(s.Word(), "FAIL");
  // rfind with position 0 tests for a prefix: the reason starts with the failure's detail and may
  // go on after it.
  EXPECT_EQ(s.Reason().rfind("The chip does not hold the image: 0x0010 differs.", 0), 0u) << s.Reason();
  ASSERT_EQ(s.LastBoards().size(), 2u);
  // The newest board comes first, so board 2 is at index 0 and board 1 has moved to index 1.
  EXPECT_EQ(s.LastBoards()[0].text, "#2  ACME-000002  FAIL: The chip does not hold the image: 0x0010 differs.");
  EXPECT_FALSE(s.LastBoards()[0].passed);
  EXPECT_EQ(s.LastBoards()[1].text, "#1  ACME-000001  PASS");

  s.Waiting(true);
  s.StopAsked();
  EXPECT_FALSE(s.TakesNextBoard());
  EXPECT_EQ(s.Hint(), "Stopping");
  // A run stopped on request brings no failure of its own, so the word of the last board is not
  // replaced.
  s.Ended({TRunEnd::Stopped, {}, {1, 1}});
  EXPECT_STREQ(s.Word(), "FAIL") << "the last verdict stays in view";
  EXPECT_TRUE(s.RunEnded());
  EXPECT_EQ(s.Hint(), "The station has stopped");
}

// The first constructor argument says that the jig reports whether a board is on it. Then the run
// starts each board by itself, and the state never takes one from the keyboard.
TEST(StationState, WithTheJigsPresenceTheBoardIsTakenOffBeforeTheNextIsAwaited) {
  TStationState s(true);
  s.Waiting(true);
  EXPECT_EQ(s.Hint(), "Put the next board on the jig");
  EXPECT_FALSE(s.TakesNextBoard()) << "Space is for a jig without presence detection";
  s.Writing(1, Board("7"));
  // Asked for during a write, the stop names the board that is still to be finished; asked for
  // while waiting, the hint is just "Stopping".
  s.StopAsked();
  EXPECT_EQ(s.Hint(), "Stopping after the board in progress");
  s.Finished(1, Outcome("7", true), {1, 0});
  // false means the finished board still sits on the jig, so its verdict stays. The change to true
  // tells that it was taken off, and clears the verdict and the serial.
  s.Waiting(false);
  EXPECT_STREQ(s.Word(), "PASS");
  s.Waiting(true);
  EXPECT_STREQ(s.Word(), "WAITING") << "the board left the jig";
  EXPECT_EQ(s.Serial(), "");

  // A run that ends on a failure of its own says it instead of a verdict.
  s.Ended({TRunEnd::DeviceFailed,
           Failure(TFailureKind::DeviceUnavailable, "Cannot open /dev/i2c-0: No such file or directory."), {1, 0}});
  // An end with a failure of its own outranks whatever the state showed before, here WAITING.
  EXPECT_STREQ(s.Word(), "STOPPED");
  EXPECT_EQ(s.Reason().rfind("Cannot open /dev/i2c-0: No such file or directory.", 0), 0u) << s.Reason();
}

TEST(StationState, AScannedSerialIsAskedForAndNamedUntilItsBoardIsWritten) {
  const struct {
    bool waitsForBoard;
    const char* before;  // waiting for a board, nothing scanned
    const char* after;   // once "ACME-7" is scanned
  } cases[] = {
      {false, "Scan the next board's serial: Enter programs the board",
       "Press Space (or Enter in the scanner box) to program the next board (serial ACME-7 scanned)"},
      {true, "Put the next board on the jig and scan its serial", "Put the next board on the jig (serial ACME-7 scanned)"},
  };
  for (const auto& c : cases) {
    // The second argument makes the operator scan a serial for each board. Both kinds of jig run
    // through the same steps, and only the hints while waiting for a board differ.
    TStationState s(c.waitsForBoard, true);
    s.Waiting(true);
    EXPECT_EQ(s.Hint(), c.before);
    s.Scanned("ACME-7");
    EXPECT_EQ(s.Hint(), c.after);
    s.Writing(1, Board("ACME-7"));
    s.Finished(1, Outcome("ACME-7", true), {1, 0});
    s.Waiting(true);
    // Finishing a board uses up its scanned serial. If the serial stayed, the hint would offer
    // ACME-7 for the next board as well.
    EXPECT_EQ(s.Hint(), c.before) << "the serial is its board's";

    // The board is in: the run waits for its serial; neither Space nor a stop starts another.
    s.AwaitingScan();
    EXPECT_EQ(s.Hint(), "Scan the board's serial into the scanner box");
    EXPECT_FALSE(s.TakesNextBoard());
    TFailure taken;
    taken.kind = TFailureKind::Declined;
    taken.detail = "ACME-7 is a passed board's serial.";
    // A refusal shows its reason but gives no verdict and keeps the state waiting for a scan, so
    // the operator can scan another label for the same board.
    s.SerialRefused(taken);
    EXPECT_STREQ(s.Word(), "WAITING") << "no verdict: the board is not written";
    EXPECT_EQ(s.Serial(), "");
    EXPECT_EQ(s.Reason().rfind("ACME-7 is a passed board's serial.", 0), 0u) << s.Reason();
    EXPECT_EQ(s.Hint(), "Scan the board's serial into the scanner box");
    s.StopAsked();
    EXPECT_EQ(s.Hint(), "Stopping");
  }
}

TEST(StationState, TheListKeepsTheLastBoards) {
  TStationState s(false);
  // Twelve boards go in and the list ends at board 3, so it holds ten and drops the oldest. The
  // counts come from the totals passed in, which is why they still say 12.
  for (int64_t n = 1; n <= 12; ++n) s.Finished(n, Outcome(std::to_string(n), true), {n, 0});
  ASSERT_EQ(s.LastBoards().size(), TStationState::LastBoardsShown);
  EXPECT_EQ(s.LastBoards().front().text, "#12  12  PASS");
  EXPECT_EQ(s.LastBoards().back().text, "#3  3  PASS");
  EXPECT_EQ(s.CountsText(), "12 passed, 0 failed");
}
}  // namespace
