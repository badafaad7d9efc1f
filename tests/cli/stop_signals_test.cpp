// The stop signals as the program takes them: the first is kept, the second ends it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "stop_signals.h"

namespace {
// In a child of its own: the handlers are the process's.
TEST(StopSignals, TheFirstIsKeptForTheWorkAndTheNextOneEndsTheProgram) {
  for (int first : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    const pid_t child = fork();
    if (child == 0) {
      const std::atomic<int>& caught = CatchStopSignals();
      raise(first);
      if (caught.load() != first) _exit(1);
      raise(SIGINT);
      _exit(2);  // still alive after the second
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << sigabbrev_np(first) << ": status " << status;
  }
}
}  // namespace
