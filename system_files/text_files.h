// Whole-file reads and writes whose failures say which file and why.
#pragma once

#include <cstddef>
#include <string>

#include "failure.h"

// A failure of kind FileError naming path, with the OS error when there is one.
TFailed FileFailure(const std::string& path, const std::string& detail, int osError = 0);

// Largest file ReadFileText takes: far more than the HEX text of a 64 KiB image
// (about 180 KiB), far less than a file chosen by mistake can fill memory with.
constexpr size_t MaxReadBytes = size_t{16} << 20;

// Writes all of text to fd, again after an interrupted write; 0 or the errno of
// the first write that failed.
int WriteAll(int fd, const std::string& text);

// The whole content of a regular file, any bytes. A pipe, a device or a directory
// is refused before it is read, without waiting; so is a file over MaxReadBytes,
// with its size. Throws TFailed (FileError) naming the path and the cause.
std::string ReadFileText(const std::string& path);

// Replaces the regular file at path with text (any bytes) so that a failure leaves
// the old file as it was: a temporary file beside it, synced, then renamed over it.
// Symbolic links are followed; an existing file keeps its permissions and, when
// root writes, its owner; a new one gets 0666 less the umask. A target that is not
// a regular file (a pipe, a device) is refused and left alone. Throws TFailed
// (FileError) naming the path and the OS error.
void ReplaceFileText(const std::string& path, const std::string& text);

// As ReplaceFileText, for a file that holds a secret: it is 0600 afterwards,
// whatever it was before.
void ReplacePrivateFileText(const std::string& path, const std::string& text);

// Whether a write to path goes straight into it: a name of an open descriptor
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), or a character device or
// named pipe (its links followed), as /dev/null is.
bool IsStreamFile(const std::string& path);

// Whether path is this process's standard output: /dev/stdout and its kin, or the
// very file, pipe or terminal standard output is.
bool IsStandardOutput(const std::string& path);

// Where an output file goes: a name of an open descriptor is written into that
// descriptor, wherever it leads (a file the shell opened keeps what it holds); a
// character device is written directly, a named pipe only while a reader holds it
// open (never waiting for one); anything else through ReplaceFileText. Throws
// TFailed (FileError) naming the path and the OS error.
void WriteOutputText(const std::string& path, const std::string& text);
