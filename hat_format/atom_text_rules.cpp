/*
 * Both checks return an empty string or a predicate that completes a sentence about the text, as
 * BuildImage does with an overlay name. The first offending byte decides the wording.
 */
#include "atom_text_rules.h"

#include <glib.h>

#include "number_text.h"

std::string AtomTextProblem(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would compare as negative and pass for a
    // control byte.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) return "holds the control byte " + HexByteText(byte);
  }
  if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) return "is not UTF-8 text";
  return "";
}

std::string OverlayNameProblem(const std::vector<uint8_t>& name) {
  if (name.empty()) return "is empty";
  const auto alnum = [](uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); };
  for (const uint8_t b : name) {
    if (b == '\n' || b == '\r') return "holds a line end";
    if (b == 0) return "holds a NUL byte";
    if (b < 0x20 || b > 0x7E) return "holds the byte " + HexByteText(b) + ", which is not printable ASCII";
  }
  if (!alnum(name.front())) return "starts with \"" + std::string(1, static_cast<char>(name.front())) +
                                   "\": an overlay's name starts with a letter or a digit";
  return "";
}
