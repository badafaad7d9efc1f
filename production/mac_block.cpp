/*
 * Converts MAC addresses and blocks between text and 48-bit numbers, the first byte written being
 * the highest. ParseMacBlock reads its address with ParseMac and accepts only a block that starts
 * on a multiple of its size, so that Text can give the same block back from first and size.
 */
#include "mac_block.h"

#include <cstdio>

#include "hex_digit.h"
#include "integer_text.h"

namespace {
constexpr int MacBits = 48;
}

std::string MacText(uint64_t mac) {
  // Six pairs of digits, five colons and the closing null.
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", static_cast<unsigned>(mac >> 40 & 0xFF),
                static_cast<unsigned>(mac >> 32 & 0xFF), static_cast<unsigned>(mac >> 24 & 0xFF),
                static_cast<unsigned>(mac >> 16 & 0xFF), static_cast<unsigned>(mac >> 8 & 0xFF),
                static_cast<unsigned>(mac & 0xFF));
  return text;
}

std::string MacListText(const std::vector<std::string>& macs) {
  std::string text;
  for (const std::string& mac : macs) text += (text.empty() ? "" : ",") + mac;
  return text;
}

std::optional<uint64_t> ParseMac(const std::string& text) {
  if (text.size() != 17) return std::nullopt;
  uint64_t mac = 0;
  // Each step reads one byte's two digits at i and checks the separator before it, so 17
  // characters give the starts 0, 3, up to 15.
  for (size_t i = 0; i < text.size(); i += 3) {
    if (i > 0 && text[i - 1] != ':' && text[i - 1] != '-') return std::nullopt;
    const int high = HexDigitValue(text[i]), low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    mac = mac << 8 | static_cast<uint64_t>(high << 4 | low);
  }
  return mac;
}

std::string TMacBlock::Text() const {
  int prefix = MacBits;
  // Each halving of size takes one bit off the prefix: 16777216 addresses are 24 halvings, so 48
  // becomes 24.
  for (uint64_t n = size; n > 1; n >>= 1) --prefix;
  return MacText(first) + "/" + std::to_string(prefix);
}

std::optional<TMacBlock> ParseMacBlock(const std::string& text, std::string& failure) {
  const size_t slash = text.find('/');
  // Without a slash this is the whole text, and the missing prefix refuses it below.
  const std::optional<uint64_t> mac = ParseMac(text.substr(0, slash));
  const std::optional<int64_t> prefix =
      slash == std::string::npos ? std::nullopt : ReadIntegerText(text.substr(slash + 1));
  if (!mac || !prefix || *prefix < 1 || *prefix > MacBits) {
    failure = "The MAC block \"" + text + "\" is not an address and a prefix length, such as 02:12:34:00:00:00/24.";
    return std::nullopt;
  }
  // A /24 leaves 24 free bits, so 16777216 addresses; a /48 holds one.
  TMacBlock block{*mac, uint64_t{1} << (MacBits - *prefix)};
  if (block.first % block.size != 0) {
    // Lowered only for the message: 02:12:34:00:00:05/24 is refused, naming 02:12:34:00:00:00 as
    // the start.
    block.first -= block.first % block.size;
    failure = "The MAC block \"" + text + "\" has bits set past its first " + std::to_string(*prefix) +
              "; the block starts at " + MacText(block.first) + ".";
    return std::nullopt;
  }
  return block;
}
