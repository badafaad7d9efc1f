/*
 * Turns a registry's location into text fit for messages.
 */
#include <string>

#include "production_registry.h"
#include "server_url.h"

std::string RegistryText(const std::string& where) {
  if (!IsServerRegistry(where)) return where;
  // An unparsed URL is never echoed, since its password could not be told apart.
  const std::optional<TServerUrl> url = ParseServerUrl(where);
  return url ? ServerUrlText(*url) : "a postgresql:// URL that does not parse";
}
