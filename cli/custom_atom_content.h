// What a custom atom holds, shown by decode: its text when it is printable,
// else the start of its bytes in hex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How many bytes of a custom atom that is not text are shown.
constexpr size_t ShownCustomBytes = 32;

struct TCustomAtomContent {
  std::optional<std::string> text;  // the bytes, when every one is printable ASCII, a tab or a line end
  std::string hex;                  // the first ShownCustomBytes bytes: "de ad be ef"
};

TCustomAtomContent CustomAtomContent(const std::vector<uint8_t>& data);

// "Custom atom 0 (12 bytes): \"calibration\\n\"", or "Custom atom 1 (40 bytes, the first 32): de ad ...".
std::string CustomAtomLine(size_t number, const std::vector<uint8_t>& data);
