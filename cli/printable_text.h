// Bytes from an image made fit for a terminal or a JSON string.
#pragma once

#include <string>

// The bytes as valid UTF-8: each byte that is not part of a well-formed
// character becomes U+FFFD.
std::string ValidUtf8(const std::string& bytes);
// The same, with control characters (which could steer the terminal) and zero
// bytes also shown as U+FFFD.
std::string PrintableText(const std::string& bytes);
