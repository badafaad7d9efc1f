#include "server_url.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

namespace {
// Percent-encoded, a password holds neither: raw, the first / ends the
// authority (libpq then reads the password as host and port), and a second @
// moves the host.
bool RawSlashOrAtInUserPart(const std::string& url) {
  const size_t start = url.find("://") + 3;
  const size_t end = std::min(url.find_first_of("?#", start), url.size());
  const size_t at = url.find('@', start);
  if (at >= end) return false;
  return url.find('/', start) < at || url.find('@', at + 1) < end;
}

struct TOptionsFree {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};
}  // namespace

std::optional<TServerUrl> ParseServerUrl(const std::string& url) {
  if (url.find("://") == std::string::npos || RawSlashOrAtInUserPart(url)) return std::nullopt;
  char* error = nullptr;
  const std::unique_ptr<PQconninfoOption, TOptionsFree> options(PQconninfoParse(url.c_str(), &error));
  // Its error quotes the part it could not read, the password among them.
  PQfreemem(error);
  if (!options) return std::nullopt;
  TServerUrl parsed;
  const std::pair<const char*, std::string*> fields[] = {{"host", &parsed.host},     {"port", &parsed.port},
                                                         {"dbname", &parsed.dbname}, {"user", &parsed.user},
                                                         {"password", &parsed.password}};
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
    for (const auto& [keyword, field] : fields)
      if (option->val && std::string(option->keyword) == keyword) *field = option->val;
  return parsed;
}

std::string ServerUrlText(const TServerUrl& url) {
  const bool socket = url.host.find('/') != std::string::npos;
  return "postgresql://" + (url.user.empty() ? "" : url.user + "@") + (socket ? "" : url.host) +
         (url.port.empty() ? "" : ":" + url.port) + "/" + url.dbname + (socket ? "?host=" + url.host : "");
}

std::string ServerMessageText(const std::string& rawUrl, const TServerUrl& url, const std::string& message) {
  const bool quotes = (!url.password.empty() && message.find(url.password) != std::string::npos) ||
                      message.find(rawUrl) != std::string::npos;
  return quotes ? "libpq's message quotes the connection string and is not shown" : message;
}
