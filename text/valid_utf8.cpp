#include "valid_utf8.h"

#include <glib.h>

#include <memory>

std::string ValidUtf8(const std::string& bytes) {
  // Given a length, GLib counts zero bytes as invalid too.
  const std::unique_ptr<gchar, decltype(&g_free)> valid(
      g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
  return valid.get();
}

bool IsUtf8(const std::string& bytes) {
  return g_utf8_validate_len(bytes.data(), bytes.size(), nullptr);
}
