// Bytes from a chip or a file made fit for a text box, a terminal or a JSON string.
#pragma once

#include <string>

// The bytes as valid UTF-8: each byte that is not part of a well-formed
// character, and each zero byte (where a C string or the toolkit would cut the
// text), becomes U+FFFD.
std::string ValidUtf8(const std::string& bytes);
// Whether bytes are well-formed UTF-8 without a zero byte: text the Pi, a
// terminal and the toolkit all show as it was typed.
bool IsUtf8(const std::string& bytes);
