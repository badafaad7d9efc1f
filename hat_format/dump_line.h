// The text of one row of the byte dump.
#pragma once

#include <cstdint>
#include <string>

#include "hat_types.h"

// The row of 16 addresses from rowStart: "AAAA: " + 16 hex pairs + "   " + 16 characters.
// Addresses outside [from, last] show three spaces and "."; last < from is an empty range.
// Every address of the row inside the range must lie inside the image.
std::string DumpLine(const TEpromBuffer& image, uint32_t rowStart, int64_t from, int64_t last);

// The rows a dump of the image addresses from..to covers; to = from - 1 (also 0 - 1,
// wrapped) is the empty range, which still covers the row of from when from is not
// on a row boundary.
struct TDumpRows {
  int64_t from;
  int64_t last;   // the last address inside the range; from - 1 when it is empty
  int64_t first;  // address of the first row
  int64_t stop;   // last address of the last row; first - 1 when no row is covered
};
TDumpRows DumpRows(uint32_t from, uint32_t to);
