#include "option_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "integer_text.h"
#include "number_text.h"

namespace {
constexpr const char* CapacityNames[] = {"24c16", "24c32", "24c64", "24c128", "24c256", "24c512", "24cm01"};
constexpr const char* PageSizeNames[] = {"auto", "8", "16"};
constexpr const char* LayoutNames[] = {"classic", "hat", "hatplus"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}
}  // namespace

const char* CapacityName(TEpromCapacity capacity) { return CapacityNames[capacity]; }

std::optional<TEpromCapacity> CapacityFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (size_t i = 0; i < std::size(CapacityNames); ++i)
    if (lower == CapacityNames[i]) return static_cast<TEpromCapacity>(i);
  return std::nullopt;
}

const char* PageSizeName(TPageSize size) { return PageSizeNames[size]; }

std::optional<TPageSize> PageSizeFromName(std::string_view name) {
  const std::string lower = Lower(name);
  for (size_t i = 0; i < std::size(PageSizeNames); ++i)
    if (lower == PageSizeNames[i]) return static_cast<TPageSize>(i);
  return std::nullopt;
}

const char* LayoutName(TImageLayout layout) { return LayoutNames[layout]; }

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
