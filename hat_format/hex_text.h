// A whole image as Intel HEX text, and HEX text back to image bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hat_types.h"

// One 16-byte data record per line, the end record, then an empty last line; LF line ends.
std::string HexFileText(const TEpromBuffer& image);

// What is wrong and on which line (counted from 1).
struct THexLineError : std::runtime_error {
  THexLineError(size_t line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
  size_t line;
};

// Stores the bytes the text names into image, in file order, so that a later
// record wins; bytes beyond the image are dropped. Reading stops at the first end
// record; lines that do not start with ':' are skipped. Throws THexLineError for the
// first bad record, with the bytes before it already stored: hand in a copy.
void DecodeHexText(std::string_view text, TEpromBuffer& image);
