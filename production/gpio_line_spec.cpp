/*
 * Converts a GPIO line between its text and its parts, where a colon marks the chip and offset
 * form.
 */
#include "gpio_lines.h"

#include "integer_text.h"

std::string TGpioLineSpec::Text() const { return name.empty() ? chip + ":" + std::to_string(offset) : name; }

std::optional<TGpioLineSpec> ParseGpioLineSpec(const std::string& text) {
  if (text.empty()) return std::nullopt;
  TGpioLineSpec spec;
  // The last colon splits, so "a:b:3" means chip "a:b", offset 3.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    spec.name = text;
    return spec;
  }
  const std::optional<int64_t> offset = ReadIntegerText(text.substr(colon + 1));
  // Refuses an empty chip name and any offset outside 0 to 65535.
  if (colon == 0 || !offset || *offset < 0 || *offset > 0xFFFF) return std::nullopt;
  spec.chip = text.substr(0, colon);
  spec.offset = static_cast<unsigned>(*offset);
  return spec;
}
