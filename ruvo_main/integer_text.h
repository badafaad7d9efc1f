// Reading the number boxes of the Vendor page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The integer a text holds, or nothing: optional blanks and tabs, a sign, a base
// prefix ($ x X 0x 0X hexadecimal, % binary, & octal), then digits to the end.
std::optional<int64_t> ReadIntegerText(const std::string& text);
