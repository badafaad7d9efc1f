// A postgresql:// URL as libpq reads it, and what of it a message may show: a
// password must never reach a screen or a log, whether it is in the URL's user
// part or its query, percent-encoded or not.
#pragma once

#include <optional>
#include <string>

// What a URL that libpq takes connects to.
struct TServerUrl {
  std::string host, port, dbname, user, password;  // as given; empty when not
};

// The message for a URL that is refused unread, and so unshown.
constexpr const char* UnparsedUrlText = "the registry URL does not parse; percent-encode the password.";

// nullopt for a URL whose user part holds a raw / or @ (libpq would split the
// password into host and port) or that libpq's own parser refuses.
std::optional<TServerUrl> ParseServerUrl(const std::string& url);
// The URL with every other keyword it gives and no password, to be saved
// where others may read it; nullopt when it does not parse (as ParseServerUrl).
std::optional<std::string> UrlWithoutPassword(const std::string& url);
// "postgresql://user@host:port/dbname", of the parts given; a socket folder as
// the host goes into "?host=".
std::string ServerUrlText(const TServerUrl& url);
// message as libpq said it, unless it quotes the password or the URL: libpq
// quotes what it cannot take, and the text then says only that.
std::string ServerMessageText(const std::string& rawUrl, const TServerUrl& url, const std::string& message);
