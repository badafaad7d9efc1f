/*
 * Reads a number in one pass from left to right: blanks, sign, base prefix, then digits up to the
 * end of the text. ReadFieldNumber builds on that pass, adding the 16-bit range check and a
 * message for each way of failing.
 */
#include "integer_text.h"

namespace {
constexpr size_t MaxCharacters = 255;

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Larger than any base, so the digit check refuses the character.
  return 99;
}
}  // namespace

std::optional<int64_t> ReadIntegerText(const std::string& text) {
  // Every character of a valid number is ASCII, so counting bytes counts characters.
  if (text.size() > MaxCharacters) return std::nullopt;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  int base = 10;
  if (i < text.size()) {
    const char c = text[i];
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      ++i;
    } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      base = 16;
      i += 2;
    } else if (c == '%') {
      base = 2;
      ++i;
    } else if (c == '&') {
      base = 8;
      ++i;
    }
  }
  const uint64_t limit = base == 10 ? (negative ? 2147483648ull : 2147483647ull) : 0xFFFFFFFFull;

  // Checked after sign and prefix are skipped, so "-" and "$" are refused like an empty text.
  if (i == text.size()) return std::nullopt;  // no digits
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Tested after each digit, so magnitude is at most 0xFFFFFFFF before the next multiplication
    // and cannot overflow 64 bits.
    if (magnitude > limit) return std::nullopt;
  }
  // The cast comes before the minus, because negating an unsigned value would wrap.
  return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

TFieldNumber ReadFieldNumber(const std::string& text) {
  const std::optional<int64_t> value = ReadIntegerText(text);
  if (!value) return {TFieldNumber::InvalidInteger, 0, "\"" + text + "\" is an invalid integer."};
  if (*value < LowestFieldNumber || *value > HighestFieldNumber)
    return {TFieldNumber::OutOfRange, 0,
            "\"" + text + "\" is out of range: product id and version lie between " +
                std::to_string(LowestFieldNumber) + " and " + std::to_string(HighestFieldNumber) + "."};
  return {TFieldNumber::None, Low16(*value), ""};
}
