/*
 * Copies a byte string character by character: well-formed UTF-8 goes through unchanged, and a
 * byte that starts no such character becomes one replacement character.
 */
#include "display_text.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr char Replacement[] = "\xEF\xBF\xBD";

// Length of the well-formed character at text[i], or 0 (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
size_t CharLength(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead >= 0x01 && lead <= 0x7F) return 1;
  size_t length;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The later bytes are read only after this check, so a character cut off at the end of the text
  // gives 0.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}
}  // namespace

std::string DisplayText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = CharLength(bytes, i);
    if (length == 0) {
      text += Replacement;
      // Only one byte is skipped: in E2 82 41 both E2 and 82 are replaced, and 41 is kept as "A".
      ++i;
    } else {
      text.append(bytes, i, length);
      i += length;
    }
  }
  return text;
}
