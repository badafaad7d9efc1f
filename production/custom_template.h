// A custom atom from a text file of the maker's: {serial}, {mac} (the first),
// {macs} (all, comma-separated), {uuid} and {date} (YYYY-MM-DD, local) are
// filled in for the board; any other text, braces included, stays as written.
#pragma once

#include <string>

#include "board_data.h"

std::string FillCustomTemplate(const std::string& text, const TBoardData& board);

// Why the template read from path cannot make a board's atom, or empty: an
// empty one would be an empty atom, for which the Pi drops the HAT node.
std::string CustomTemplateProblem(const std::string& path, const std::string& text);
