// Reading the number boxes of the Vendor page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The integer a text holds, or nothing: optional blanks and tabs, a sign, a base
// prefix ($ x X 0x 0X hexadecimal, % binary, & octal), then digits to the very
// end. Decimal magnitudes up to 2147483647 (2147483648 with a minus), others up
// to 0xFFFFFFFF; at most 255 characters.
std::optional<int64_t> ReadIntegerText(const std::string& text);

// The low 16 bits, two's complement: -1 and $FFFF both give 0xFFFF.
inline uint16_t Low16(int64_t value) { return static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF); }

// What the product id and version of a vendor atom take: a 16-bit field, read
// signed or unsigned.
constexpr int64_t LowestFieldNumber = -32768;
constexpr int64_t HighestFieldNumber = 65535;

// A product id or version as a text gives it, or why it cannot be one.
struct TFieldNumber {
  enum TProblem { None, InvalidInteger, OutOfRange } problem = None;
  uint16_t value = 0;  // the low 16 bits when problem is None
  std::string text;    // the problem in words: "\"x\" is an invalid integer."
};
TFieldNumber ReadFieldNumber(const std::string& text);
