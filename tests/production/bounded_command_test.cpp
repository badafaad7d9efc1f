// A maker's command that cannot hold the station: what it keeps of its output
// and that nothing of its group outlives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "bounded_command.h"
#include "process_gone.h"
#include "temp_dir.h"

namespace {
TEST(BoundedCommand, EndsAsTheCommandDoesAndKeepsAtMostItsShare) {
  const char* many = "head -c 100000 /dev/zero | tr '\\0' a";
  const struct {
    std::vector<std::string> argv;
    bool overflowEnds;
    TCommandEnd end;
    int code;
    const char* output;
    const char* errorLine;  // nullptr: any, not empty
  } cases[] = {
      {{"printf", "%s", "$HOME;x"}, true, TCommandEnd::Exited, 0, "$HOME;x", ""},  // no shell between
      {{"sh", "-c", std::string(many) + "; echo late >&2; echo more >&2; exit 4"}, false, TCommandEnd::Exited, 4,
       "aaaa", "late"},
      {{"sh", "-c", std::string(many) + "; sleep 300"}, true, TCommandEnd::Overflowed, 0, "aaaa", ""},
      {{"sh", "-c", "kill -9 $$"}, true, TCommandEnd::Killed, 9, "", ""},
      {{"zorvane-no-such-program"}, true, TCommandEnd::NotStarted, 0, "", nullptr},
  };
  for (const auto& c : cases) {
    TBoundedCommand command;
    command.argv = c.argv;
    command.maxOutput = c.argv.front() == "printf" ? 64 : 4;
    command.overflowEnds = c.overflowEnds;
    const TCommandRun run = RunBoundedCommand(command);
    EXPECT_EQ(c.end, run.end) << c.argv.back();
    EXPECT_EQ(c.code, run.code) << c.argv.back();
    EXPECT_EQ(c.output, run.output) << c.argv.back();
    if (c.errorLine) EXPECT_EQ(c.errorLine, run.errorLine) << c.argv.back();
    else EXPECT_FALSE(run.errorLine.empty());
  }
}

// A lamp or printer helper that forks and lets go of its output would run on
// after the command; its group ends with the command.
TEST(BoundedCommand, NothingOfItsGroupOutlivesIt) {
  const TTempDir dir;
  TBoundedCommand command;
  command.argv = {"sh", "-c", "sleep 300 >/dev/null 2>&1 & echo $! >" + dir / "pid"};
  const TCommandRun run = RunBoundedCommand(command);
  EXPECT_TRUE(run.Succeeded());
  std::ifstream file(dir / "pid");
  pid_t sleeper = 0;
  ASSERT_TRUE(file >> sleeper);
  for (int i = 0; i < 100 && !ProcessGone(sleeper); ++i) usleep(10000);  // SIGKILL is delivered, not awaited
  EXPECT_TRUE(ProcessGone(sleeper)) << sleeper;
}
}  // namespace
