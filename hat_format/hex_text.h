// A whole image as Intel HEX text, and HEX text back to image bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hat_types.h"
#include "decode_outcome.h"

// One 16-byte data record per line, the end record, then an empty last line; LF line ends.
std::string HexFileText(const TEpromBuffer& image);

// What is wrong and on which line (counted from 1).
struct THexLineError : std::runtime_error {
  THexLineError(size_t line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}
  size_t line;
};

// Stores the bytes the text names into image; records may overlap inside the image
// only where they agree. Addresses never wrap: bytes beyond the image are dropped.
// A UTF-8 byte-order mark at the start and blanks before a record's ':' are passed
// over; other lines that do not start with ':' are skipped; reading stops at the
// first end record. The warnings say: data dropped, lines skipped, no end
// record, or no data at all. Throws THexLineError for the first bad record (a
// record type beyond 05, overlapping records that disagree), with the bytes before
// it already stored: hand in a copy.
TDecodeOutcome DecodeHexText(std::string_view text, TEpromBuffer& image);
