/*
 * Formats a hex dump: DumpRows finds the 16-byte rows a range touches, and DumpLine renders one
 * row, padding the places outside the range so that the columns stay aligned. Addresses are signed
 * 64-bit, which lets a last address of -1 stand for the empty range at 0.
 */
#include "dump_line.h"

#include <cstdio>

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr int RowBytes = 16;
}  // namespace

std::string DumpLine(const TEpromBuffer& image, uint32_t rowStart, int64_t from, int64_t last) {
  char address[16];
  std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(rowStart));
  std::string hexPart;
  std::string textPart;
  hexPart.reserve(3 * RowBytes);
  textPart.reserve(RowBytes);
  for (int64_t i = rowStart; i < int64_t(rowStart) + RowBytes; ++i) {
    if (i < from || i > last) {
      hexPart += "   ";
      textPart += '.';
      continue;
    }
    const uint8_t byte = image[static_cast<size_t>(i)];
    hexPart += HexDigits[byte >> 4];
    hexPart += HexDigits[byte & 0x0F];
    hexPart += ' ';
    textPart += (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : '.';
  }
  return std::string(address) + ": " + hexPart + "   " + textPart;
}

TDumpRows DumpRows(uint32_t from, uint32_t to) {
  TDumpRows rows;
  rows.from = from;
  // Computed in 64 bits so that the empty range of address 0 does not wrap round.
  rows.last = (to == from - 1u) ? int64_t(from) - 1 : int64_t(to);
  // Clearing the low four bits rounds down and setting them rounds up: 0x12 to 0x25 covers 0x10 to
  // 0x2F.
  rows.first = rows.from & ~int64_t(RowBytes - 1);
  rows.stop = rows.last < 0 ? rows.first - 1 : (rows.last | (RowBytes - 1));
  return rows;
}
