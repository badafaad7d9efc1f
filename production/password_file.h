// libpq's own password file: where a station's PostgreSQL password lives
// instead of the settings, which others may read.
#pragma once

#include <string>

#include "server_url.h"

// PGPASSFILE when set, else ~/.pgpass.
std::string PasswordFilePath();

// The file's text with url's password on the line for its host, port,
// database and user (in place of a line for the same four, which libpq would
// read first). An empty host is "localhost" (libpq's name for the local
// socket too), an empty user the user's own, an empty port or database any.
std::string WithPassword(const std::string& fileText, const TServerUrl& url);

// Puts url's password into the file at path, made 0600 whatever it was
// (libpq ignores a password file others can read). Throws TFailed (FileError).
void SavePassword(const std::string& path, const TServerUrl& url);
