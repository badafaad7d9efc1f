// The texts an atom carries for the Pi to show or look up: the vendor and
// product strings, and the name of a device tree overlay. One rule each, for
// every way a text gets into an image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Empty, or why the Pi would not show text as typed: "holds the control byte
// 0x1B", "is not UTF-8 text". Line ends, tabs and NUL are control bytes too.
std::string AtomTextProblem(const std::string& text);

// Empty, or why name is no overlay name the firmware can look up as a file:
// empty, not starting with a letter or a digit, or holding a line end, a NUL
// or another byte outside printable ASCII.
std::string OverlayNameProblem(const std::vector<uint8_t>& name);
