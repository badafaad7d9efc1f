/*
 * Repairs the bytes to valid UTF-8 first, then replaces the control bytes one at a time.
 */
#include "printable_text.h"

#include "valid_utf8.h"

std::string PrintableText(const std::string& bytes) {
  std::string out;
  for (const char c : ValidUtf8(bytes)) {
    const auto byte = static_cast<unsigned char>(c);
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so this test cannot split
    // one. Newlines and tabs are replaced too.
    if (byte < 0x20 || byte == 0x7F)
      out += "\xEF\xBF\xBD";  // U+FFFD
    else
      out += c;
  }
  return out;
}
