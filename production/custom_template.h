// A custom atom from a text file of the maker's: {serial}, {mac} (the first),
// {macs} (all, comma-separated), {uuid} and {date} (YYYY-MM-DD, local) are
// filled in for the board; any other text, braces included, stays as written.
#pragma once

#include <string>

#include "board_data.h"

std::string FillCustomTemplate(const std::string& text, const TBoardData& board);
