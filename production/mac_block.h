// MAC addresses from a maker's block, "02:12:34:00:00:00/24": the first 24
// bits fixed, the board's addresses counted up through the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TMacBlock {
  uint64_t first = 0;  // the 48-bit address the block starts at
  uint64_t size = 0;   // how many addresses it holds
  std::string Text() const;
};

// nullopt and why in failure for text that is no address/prefix, or whose
// address has bits set past its prefix.
std::optional<TMacBlock> ParseMacBlock(const std::string& text, std::string& failure);

// "02:12:34:00:00:2a" and back; either case and - between the bytes are read.
std::string MacText(uint64_t mac);
// A board's addresses as one text, comma-separated, as the registry and the
// custom atoms give them.
std::string MacListText(const std::vector<std::string>& macs);
std::optional<uint64_t> ParseMac(const std::string& text);
