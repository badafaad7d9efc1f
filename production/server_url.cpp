#include "server_url.h"

#include <glib.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "libpq_library.h"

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
  void operator()(PQconninfoOption* options) const { Libpq().conninfoFree(options); }
};

using TOptions = std::vector<std::pair<std::string, std::string>>;

// The keywords the URL gives, in libpq's order, with their values decoded.
std::optional<TOptions> GivenOptions(const std::string& url) {
  // Without the client library no URL is read; opening the registry says why.
  if (url.find("://") == std::string::npos || RawSlashOrAtInUserPart(url) || !LibpqLoads()) return std::nullopt;
  char* error = nullptr;
  const std::unique_ptr<PQconninfoOption, TOptionsFree> options(Libpq().conninfoParse(url.c_str(), &error));
  // Its error quotes the part it could not read, the password among them.
  Libpq().freemem(error);
  if (!options) return std::nullopt;
  TOptions given;
  for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
    if (option->val) given.emplace_back(option->keyword, option->val);
  return given;
}

std::string Encoded(const std::string& value) {
  gchar* escaped = g_uri_escape_string(value.c_str(), nullptr, FALSE);
  const std::string text = escaped;
  g_free(escaped);
  return text;
}
}  // namespace

std::optional<TServerUrl> ParseServerUrl(const std::string& url) {
  const std::optional<TOptions> options = GivenOptions(url);
  if (!options) return std::nullopt;
  TServerUrl parsed;
  const std::pair<const char*, std::string*> fields[] = {{"host", &parsed.host},     {"port", &parsed.port},
                                                         {"dbname", &parsed.dbname}, {"user", &parsed.user},
                                                         {"password", &parsed.password}};
  for (const auto& [keyword, value] : *options)
    for (const auto& [name, field] : fields)
      if (keyword == name) *field = value;
  return parsed;
}

std::optional<std::string> UrlWithoutPassword(const std::string& url) {
  const std::optional<TOptions> options = GivenOptions(url);
  if (!options) return std::nullopt;
  std::string user, host, port, dbname, query;
  // A socket folder, a list of hosts or an IPv6 address would need more than a
  // URL's authority: those go into the query, as does every other keyword.
  const auto inAuthority = [](const std::string& keyword, const std::string& value) {
    return keyword == "user" || keyword == "dbname" ||
           ((keyword == "host" || keyword == "port") && value.find_first_of("/,:") == std::string::npos);
  };
  for (const auto& [keyword, value] : *options) {
    if (keyword == "password") continue;
    if (!inAuthority(keyword, value)) {
      query += (query.empty() ? "?" : "&") + keyword + "=" + Encoded(value);
      continue;
    }
    std::string& part = keyword == "user" ? user : keyword == "host" ? host : keyword == "port" ? port : dbname;
    part = Encoded(value);
  }
  return "postgresql://" + (user.empty() ? "" : user + "@") + host + (port.empty() ? "" : ":" + port) + "/" + dbname +
         query;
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
