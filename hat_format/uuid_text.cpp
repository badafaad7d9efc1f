#include "uuid_text.h"

#include <cstdio>

#include "hex_digit.h"

std::string UuidText(const TGUID& uuid) {
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", uuid.D1, uuid.D2, uuid.D3,
                uuid.D4[0], uuid.D4[1], uuid.D4[2], uuid.D4[3], uuid.D4[4], uuid.D4[5], uuid.D4[6], uuid.D4[7]);
  return text;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::optional<TGUID> ParseUuidText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;

  // The 16 values in text order; hyphens only between the groups.
  uint8_t bytes[16];
  size_t at = 0;
  for (int i = 0; i < 16; ++i) {
    if (at == 8 || at == 13 || at == 18 || at == 23) {
      if (text[at] != '-') return std::nullopt;
      ++at;
    }
    const int high = HexDigitValue(text[at]);
    const int low = HexDigitValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
    at += 2;
  }

  // The first three groups are numbers, the last two bytes in order.
  TGUID uuid;
  uuid.D1 = static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
  uuid.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  uuid.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) uuid.D4[i] = bytes[8 + i];
  return uuid;
}
