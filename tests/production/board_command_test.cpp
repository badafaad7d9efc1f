// The command after each board: split as a shell splits it, told the board's
// values, and every way it can go wrong a warning in words, never a throw.
#include <gtest/gtest.h>

#include "board_command.h"

namespace {
// Quotes group words and are removed, but nothing is interpreted: $ZORVANE_RESULT stays as
// written, and the semicolon stays part of its word, which makes rm a plain argument. An unclosed
// quote gives no words, and a reason in why.
TEST(BoardCommand, SplitAsAShellWouldWithoutOne) {
  const struct {
    const char* command;
    std::vector<std::string> words;  // empty: refused
  } cases[] = {
      {"lamp --result \"$ZORVANE_RESULT\" 'a b'", {"lamp", "--result", "$ZORVANE_RESULT", "a b"}},
      {"print-label; rm -rf x", {"print-label;", "rm", "-rf", "x"}},
      {"lamp 'on", {}},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto words = BoardCommandWords(c.command, why);
    EXPECT_EQ(c.words.empty(), !words) << c.command;
    if (words) {
      EXPECT_EQ(c.words, *words) << c.command;
    } else {
      EXPECT_FALSE(why.empty()) << c.command;
    }
  }
}

TEST(BoardCommand, ItsFailureIsAWarningThatSaysHow) {
  // These reach the command as ZORVANE_ environment variables, in the order result, serial, MACs,
  // UUID, reason. The first case compares them inside sh, where a mismatch would make test exit
  // with 1 and so produce a warning.
  const TBoardCommandValues values{"failed", "SN-7", "02:12:34:00:00:01,02:12:34:00:00:02",
                                   "3f1c27e4-8a0b-5f6e-9d21-5b7a0c9e4d13", "Verify failed at 0x0040."};
  const struct {
    std::vector<std::string> argv;
    std::string warning;  // its start; empty: none
  } cases[] = {
      {{"sh", "-c",
        "test \"$ZORVANE_RESULT|$ZORVANE_SERIAL|$ZORVANE_MACS|$ZORVANE_UUID|$ZORVANE_REASON\" = "
        "'failed|SN-7|02:12:34:00:00:01,02:12:34:00:00:02|3f1c27e4-8a0b-5f6e-9d21-5b7a0c9e4d13|Verify failed at "
        "0x0040.'"},
       ""},
      {{"sh", "-c", "echo paper out >&2; exit 2"},
       "the command after the board, sh, failed (exit status 2): paper out"},
      {{"sh", "-c", "sleep 30"}, "the command after the board, sh, did not finish within 1 s and was ended"},
      {{"zorvane-no-such-program"}, "the command after the board, zorvane-no-such-program, could not be started: "},
  };
  for (const auto& c : cases) {
    // One second is the limit that the sleep 30 case runs into, and the figure its warning quotes.
    const std::string warning = RunBoardCommand(c.argv, std::chrono::seconds(1), values);
    if (c.warning.empty()) {
      EXPECT_EQ("", warning) << c.argv.back();
    } else {
      // Only the start is compared, since the reason a program could not be started follows the
      // colon.
      EXPECT_EQ(0u, warning.find(c.warning)) << warning;
    }
  }
}
}  // namespace
