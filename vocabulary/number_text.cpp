/*
 * Formats numbers as text; the fixed-width hexadecimal forms share one helper, differing only in
 * their minimum digits.
 */
#include "number_text.h"

#include <cstdio>

namespace {
std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}
}  // namespace

std::string HexByteText(uint8_t value) { return Hex(value, 2); }
std::string HexWordText(uint16_t value) { return Hex(value, 4); }
std::string AddressText(uint32_t address) { return Hex(address, 4); }

std::string HexDigitsText(const uint8_t* bytes, size_t count, const std::string& separator) {
  static const char Digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0F];
  }
  return text;
}

std::string CountText(uint64_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so positions still to come do not shift: 1234567 becomes 1234,567, then
  // 1,234,567. Three digits or fewer get no comma.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}
