// A program of the maker's run for a board (the data of its custom atom, a
// label printer or a tester after it) that can never hold the station: it runs
// in a process group of its own, and the whole group (grandchildren holding its
// output among them) is ended when it runs past its time, prints more than is
// kept, or the run is asked to stop.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TBoundedCommand {
  std::vector<std::string> argv;  // run as it is, through the PATH; no shell
  std::vector<std::pair<std::string, std::string>> environment;  // set over ours
  std::chrono::milliseconds timeout{10000};
  // Of its standard output, what is kept; beyond it the command is ended
  // (overflowEnds), or the rest is read and dropped.
  size_t maxOutput = 0;
  bool overflowEnds = true;
  std::function<bool()> stop;  // asked in short steps while it runs; true ends it
};

enum class TCommandEnd {
  NotStarted,  // error says why
  Exited,      // code is its exit status
  Killed,      // code is the signal that ended it
  TimedOut,
  Overflowed,  // printed more than maxOutput, overflowEnds
  Stopped,
};

struct TCommandRun {
  TCommandEnd end = TCommandEnd::NotStarted;
  int code = 0;
  std::string output;     // at most maxOutput bytes of its standard output
  std::string errorLine;  // the first line of its standard error, or why it could not start
  bool Succeeded() const { return end == TCommandEnd::Exited && code == 0; }
};

// Returns once the command and every holder of its output are gone; nothing
// of its group is left running.
TCommandRun RunBoundedCommand(const TBoundedCommand& command);

// How a command that ran to its end ended: "exit status 3", "killed by signal 9".
std::string ExitText(const TCommandRun& run);
