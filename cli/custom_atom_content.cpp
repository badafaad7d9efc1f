#include "custom_atom_content.h"

#include <algorithm>

#include "escaped_text.h"
#include "number_text.h"

namespace {
bool Printable(uint8_t byte) { return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r'; }

// Between quotes: the quote escaped too.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : EscapedText(text)) out += c == '"' ? std::string("\\\"") : std::string(1, c);
  return out + "\"";
}
}  // namespace

TCustomAtomContent CustomAtomContent(const std::vector<uint8_t>& data) {
  TCustomAtomContent content;
  if (!data.empty() && std::all_of(data.begin(), data.end(), Printable))
    content.text = std::string(data.begin(), data.end());
  content.hex = HexDigitsText(data.data(), std::min(data.size(), ShownCustomBytes), " ");
  return content;
}

std::string CustomAtomLine(size_t number, const std::vector<uint8_t>& data) {
  const TCustomAtomContent content = CustomAtomContent(data);
  const std::string head = "Custom atom " + std::to_string(number) + " (" + CountText(data.size()) +
                           (data.size() == 1 ? " byte" : " bytes");
  if (content.text) return head + "): " + Quoted(*content.text);
  if (data.empty()) return head + ")";
  return head + (data.size() > ShownCustomBytes ? ", the first " + std::to_string(ShownCustomBytes) : "") +
         "): " + content.hex;
}
