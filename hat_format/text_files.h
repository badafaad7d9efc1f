// Whole-file reads and writes whose failures say which file and why.
#pragma once

#include <stdexcept>
#include <string>

// A file could not be read or written; the text names the path and the OS error.
struct TFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws TFileError naming the path and the OS error.
std::string ReadFileText(const std::string& path);

// Replaces the file at path with text so that a failure leaves the old file as it
// was: a temporary file beside it, synced, then renamed over it. Symbolic links are
// followed; an existing file keeps its permissions, a new one gets 0666 less the
// umask; a target that is not a regular file (a pipe, a device) is written in place.
// Throws TFileError naming the path and the OS error.
void ReplaceFileText(const std::string& path, const std::string& text);
