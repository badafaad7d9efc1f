// Bytes from an image made fit for a terminal.
#pragma once

#include <string>

// The bytes as valid UTF-8, with control characters (which could steer the
// terminal) and zero bytes shown as U+FFFD.
std::string PrintableText(const std::string& bytes);
