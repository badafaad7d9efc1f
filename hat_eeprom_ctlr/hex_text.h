// A whole image as Intel HEX text, and HEX text back to image bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hat_types.h"

// One 16-byte data record per line, the end record, then an empty last line; LF line ends.
std::string HexFileText(const TEpromBuffer& image);

struct THexPatch {
  uint32_t address;
  uint8_t value;
};

// What is wrong and on which line (counted from 1).
struct THexLineError : std::runtime_error {
  THexLineError(size_t line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
  size_t line;
};

// The bytes the text puts into an image of imageLength bytes, in file order, so
// that a later record wins. Reading stops at the first end record; lines that do
// not start with ':' are skipped. Throws THexLineError for the first bad record.
std::vector<THexPatch> DecodeHexText(std::string_view text, uint32_t imageLength);
