#include "option_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "integer_text.h"
#include "number_text.h"

namespace {
constexpr const char* PartNames[] = {"24C16", "24C32", "24C64", "24C128", "24C256", "24C512"};
static_assert(std::size(PartNames) == CapacityBytes.size());
// The parts the options and settings offer.
constexpr TEpromCapacity NamedCapacities[] = {ec16, ec32, ec64, ec128, ec256};
constexpr const char* LayoutNames[] = {"classic", "hat", "hatplus"};

// "a, b or c".
template <typename TItems, typename TName>
std::string ListText(const TItems& items, TName name) {
  std::string text;
  for (size_t i = 0; i < std::size(items); ++i)
    text += (i == 0 ? "" : i + 1 == std::size(items) ? " or " : ", ") + std::string(name(items[i]));
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}
}  // namespace

const char* PartName(TEpromCapacity capacity) { return PartNames[capacity]; }

std::string CapacityName(TEpromCapacity capacity) {
  for (TEpromCapacity named : NamedCapacities)
    if (named == capacity) return Lower(PartName(capacity));
  return "";
}

std::optional<TEpromCapacity> CapacityFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (TEpromCapacity capacity : NamedCapacities)
    if (lower == CapacityName(capacity)) return capacity;
  return std::nullopt;
}

std::string CapacityNamesText() { return ListText(NamedCapacities, CapacityName); }

const char* LayoutName(TImageLayout layout) { return LayoutNames[layout]; }

std::string LayoutNamesText() { return ListText(ImageLayouts, LayoutName); }

std::optional<TImageLayout> LayoutFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (TImageLayout layout : ImageLayouts)
    if (lower == LayoutNames[layout]) return layout;
  return std::nullopt;
}

std::optional<int> EepromAddressFromText(std::string_view text) {
  const std::optional<int64_t> value = ReadIntegerText(std::string(text));
  if (!value || *value < LowestEepromAddress || *value > HighestEepromAddress) return std::nullopt;
  return static_cast<int>(*value);
}

std::string EepromAddressText(int address) { return HexByteText(static_cast<uint8_t>(address)); }
