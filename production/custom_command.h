// A custom atom made by a program of the maker's: COMMAND runs through /bin/sh
// for each board, with ZORVANE_SERIAL, ZORVANE_MAC (the first), ZORVANE_MACS
// (all, comma-separated) and ZORVANE_UUID in its environment, and what it
// prints on standard output is the atom's data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board_data.h"

// Throws TBoardDataError when the command cannot be started, fails, or prints nothing.
std::vector<uint8_t> RunCustomCommand(const std::string& command, const TBoardData& board);
