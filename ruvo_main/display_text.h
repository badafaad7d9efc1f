// Bytes from a chip or a file made fit for a text box.
#pragma once

#include <string>

// The text as valid UTF-8: each byte that is not part of a well-formed character,
// and each zero byte (where the toolkit would cut the text), becomes U+FFFD.
std::string DisplayText(const std::string& bytes);
