/*
 * Puts a server's password into the text of a libpq password file. SavePassword reads the old
 * text, WithPassword drops the lines with the same key and appends the new one, and the result
 * replaces the file. Keys are compared as escaped text, so Field and KeyOf must agree on the
 * escaping.
 */
#include "password_file.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "text_files.h"

namespace {
// A field of a line: ':' and '\' escaped.
std::string Field(const std::string& value) {
  // For example, a:b\c becomes a\:b\\c.
  std::string out;
  for (const char c : value) {
    if (c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The line's first four fields, as written: "host:port:db:user:".
std::string KeyOf(const std::string& line) {
  size_t fields = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // Skips the escaped character, so the colon in "\:" does not end a field.
    if (line[i] == '\\') ++i;
    else if (line[i] == ':' && ++fields == 4) return line.substr(0, i + 1);
  }
  // Fewer than four separators give an empty key, which equals no real one, so blank lines and the
  // like are kept.
  return {};
}
}  // namespace

std::string PasswordFilePath() {
  const char* given = g_getenv("PGPASSFILE");
  if (given && *given) return given;
  return std::string(g_get_home_dir()) + "/.pgpass";
}

std::string WithPassword(const std::string& fileText, const TServerUrl& url) {
  const std::string key = Field(url.host.empty() ? "localhost" : url.host) + ":" +
                          (url.port.empty() ? "*" : Field(url.port)) + ":" +
                          (url.dbname.empty() ? "*" : Field(url.dbname)) + ":" +
                          Field(url.user.empty() ? g_get_user_name() : url.user) + ":";
  std::string text;
  for (size_t at = 0; at < fileText.size();) {
    // A last line without a newline ends at the text's size, and gains a newline when kept, so the
    // new entry starts on its own line.
    const size_t end = std::min(fileText.find('\n', at), fileText.size());
    const std::string line = fileText.substr(at, end - at);
    if (KeyOf(line) != key) text += line + "\n";
    at = end + 1;
  }
  return text + key + Field(url.password) + "\n";
}

void SavePassword(const std::string& path, const TServerUrl& url) {
  // A line of the file cannot hold one.
  if (url.password.find_first_of("\r\n") != std::string::npos)
    throw FileFailure(path, "Could not put the password into " + path + ": it holds a line break.");
  struct stat info;
  // A missing file is an ordinary first save and starts from empty text. Other failures must
  // throw, or the replacement would lose the lines already there.
  const bool exists = stat(path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT)
    throw FileFailure(path, "Could not look at the password file " + path + ": " + g_strerror(errno) + ".", errno);
  ReplacePrivateFileText(path, WithPassword(exists ? ReadFileText(path) : std::string(), url));
}
