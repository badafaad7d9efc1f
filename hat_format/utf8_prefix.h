// Cutting UTF-8 text to a byte budget without splitting a character.
#pragma once

#include <cstddef>
#include <string>

// At most maxBytes bytes of text, ending before any character that would not fit whole.
std::string Utf8Prefix(const std::string& text, size_t maxBytes);
