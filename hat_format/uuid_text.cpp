/*
 * Prints and parses UUIDs by way of their canonical bytes, so the text does not depend on how an
 * image stores them. Groups makes the digits and hyphens for both printed forms, and ParseUuidText
 * reads either form back.
 */
#include "uuid_text.h"

#include <cstdio>

#include "hex_digit.h"
#include "uuid_bytes.h"

namespace {
std::string Groups(const TGUID& uuid, const char* byteFormat) {
  const TUuidBytes bytes = CanonicalBytes(uuid);
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // i counts bytes, two digits each, so hyphens before bytes 4, 6, 8 and 10 give groups of
    // 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    char digits[3];
    std::snprintf(digits, sizeof digits, byteFormat, bytes[i]);
    text += digits;
  }
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string UuidText(const TGUID& uuid) { return "{" + Groups(uuid, "%02X") + "}"; }

std::string CanonicalUuidText(const TGUID& uuid) { return Groups(uuid, "%02x"); }

std::string UuidTextFor(const TGUID& uuid, TLayoutFamily family) {
  return family == TLayoutFamily::Platform ? CanonicalUuidText(uuid) : UuidText(uuid);
}

std::optional<TGUID> ParseUuidText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Braces go only as a pair; with just one of them the length is not 36 and the text is refused
  // below.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;

  // The 16 values in text order; hyphens only between the groups.
  TUuidBytes bytes{};
  size_t at = 0;
  for (uint8_t& byte : bytes) {
    // at counts characters, hyphens included. The length of 36 is exactly 32 digits and 4 hyphens,
    // so the last byte reads characters 34 and 35 and at + 1 stays in range.
    if (at == 8 || at == 13 || at == 18 || at == 23) {
      if (text[at] != '-') return std::nullopt;
      ++at;
    }
    const int high = HexDigitValue(text[at]);
    const int low = HexDigitValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    byte = static_cast<uint8_t>(high << 4 | low);
    at += 2;
  }
  return GuidFromCanonical(bytes);
}
