// The command run after each board of a production run (a label printer, a
// lamp, a tester), with the board's values in its environment: ZORVANE_RESULT
// (passed or failed), ZORVANE_SERIAL, ZORVANE_MACS (comma-separated),
// ZORVANE_UUID and ZORVANE_REASON (why it failed; empty when it passed).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// COMMAND split into words as a shell splits them, never run through one;
// nullopt and why when it cannot be split or holds no word.
std::optional<std::vector<std::string>> BoardCommandWords(const std::string& command, std::string& why);

struct TBoardCommandValues {
  std::string result, serial, macs, uuid, reason;
};

// Runs argv for the board, in a process group of its own, ended with all of
// it after timeout. Its output is dropped. Returns the warning to give when it
// failed, could not be started or ran too long; empty when it succeeded.
std::string RunBoardCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                            const TBoardCommandValues& values);
