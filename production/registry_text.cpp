/*
 * Makes a registry's location fit for messages by masking passwords in a copy; a file's path comes
 * back unchanged.
 */
#include <string>

#include "production_registry.h"

namespace {
constexpr const char* Masked = "***";

// user:password@ between the scheme and the host.
void MaskUserPassword(std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return;
  const size_t start = scheme + 3;
  const size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
  // The last @ before the path or query ends the user part, so a password with an @ in it is
  // masked whole.
  const size_t at = url.rfind('@', authorityEnd);
  if (at == std::string::npos || at < start) return;
  const size_t colon = url.find(':', start);
  // In u:p@h the p is replaced; in u@h:5432 the colon comes after the @ and nothing changes.
  if (colon < at) url.replace(colon + 1, at - colon - 1, Masked);
}

// password=… among the query's parameters.
void MaskQueryPassword(std::string& url) {
  const size_t query = url.find('?');
  if (query == std::string::npos) return;
  for (size_t at = query + 1; at < url.size();) {
    const size_t end = std::min(url.find('&', at), url.size());
    const std::string key = "password=";
    if (url.compare(at, key.size(), key) == 0) {
      url.replace(at + key.size(), end - at - key.size(), Masked);
      // end was measured before the replacement, so the next parameter is found from the mask's
      // length, plus one for the &.
      at += key.size() + std::string(Masked).size() + 1;
    } else {
      at = end + 1;
    }
  }
}
}  // namespace

std::string RegistryText(const std::string& where) {
  if (!IsServerRegistry(where)) return where;
  std::string text = where;
  MaskUserPassword(text);
  MaskQueryPassword(text);
  return text;
}
