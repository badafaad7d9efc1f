// A custom atom made by a program of the maker's: COMMAND runs through /bin/sh
// for each board, with ZORVANE_SERIAL, ZORVANE_MAC (the first), ZORVANE_MACS
// (all, comma-separated) and ZORVANE_UUID in its environment, and what it
// prints on standard output is the atom's data.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board_data.h"

// The command was ended because the run was asked to stop.
struct TCustomCommandStopped : TBoardDataError {
  using TBoardDataError::TBoardDataError;
};

struct TCustomCommandLimits {
  std::chrono::milliseconds timeout{10000};
  size_t maxBytes = 0;           // the atom's room on the chip: more output fails the board
  std::function<bool()> stop;    // asked in short steps while it runs; true ends it
};

// The command runs bounded (bounded_command.h): ended with its whole group when
// it runs past the time limit, prints more than maxBytes, or stop says so. Throws TBoardDataError when it cannot be started,
// fails, runs too long, prints too much or nothing; TCustomCommandStopped when stopped.
std::vector<uint8_t> RunCustomCommand(const std::string& command, const TBoardData& board,
                                      const TCustomCommandLimits& limits);
