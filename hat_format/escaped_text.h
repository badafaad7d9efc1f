// Bytes from an atom shown on one line: what is not printable ASCII escaped.
#pragma once

#include <string>

// \n, \r, \t and \\ as in C, other bytes outside 0x20-0x7E as \xHH; a name
// ending in a newline shows it as \n, never as a line break.
std::string EscapedText(const std::string& bytes);
