/*
 * Escapes bytes for display on one line; the backslash is escaped too, so text in the data cannot
 * pass for an escape.
 */
#include "escaped_text.h"

#include <cstdio>

std::string EscapedText(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    // Unsigned, so that bytes from 0x80 up are not negative where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}
