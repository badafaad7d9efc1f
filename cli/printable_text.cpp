#include "printable_text.h"

#include <glib.h>

#include <memory>

std::string ValidUtf8(const std::string& bytes) {
  // Zero bytes count as invalid here too: they come back as U+FFFD.
  const std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
  return valid.get();
}

std::string PrintableText(const std::string& bytes) {
  std::string out;
  for (const char c : ValidUtf8(bytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      out += "\xEF\xBF\xBD";  // U+FFFD
    else
      out += c;
  }
  return out;
}
