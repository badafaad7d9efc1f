#include "option_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "integer_text.h"
#include "number_text.h"

namespace {
constexpr const char* CapacityNames[] = {"24c16", "24c32", "24c64", "24c128", "24c256", "24c512", "24cm01"};
constexpr const char* PageSizeNames[] = {"auto", "8", "16"};
constexpr const char* RangeNames[] = {"chip", "content"};
constexpr const char* LayoutNames[] = {"classic", "hat", "hatplus"};

// The value whose name is name, in either case: the index of its name.
template <typename TValue, size_t Count>
std::optional<TValue> FromName(const char* const (&names)[Count], std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (size_t i = 0; i < Count; ++i)
    if (lower == names[i]) return static_cast<TValue>(i);
  return std::nullopt;
}
}  // namespace

const char* CapacityName(TEpromCapacity capacity) { return CapacityNames[capacity]; }

std::optional<TEpromCapacity> CapacityFromName(std::string_view name) {
  return FromName<TEpromCapacity>(CapacityNames, name);
}

std::string CapacityNameList() {
  std::string list;
  for (size_t i = 0; i < std::size(CapacityNames); ++i)
    list += std::string(i == 0 ? "" : i + 1 == std::size(CapacityNames) ? " or " : ", ") + CapacityNames[i];
  return list;
}

const char* PageSizeName(TPageSize size) { return PageSizeNames[size]; }

std::optional<TPageSize> PageSizeFromName(std::string_view name) { return FromName<TPageSize>(PageSizeNames, name); }

const char* FlashRangeName(TFlashRange range) { return RangeNames[range]; }

std::optional<TFlashRange> FlashRangeFromName(std::string_view name) {
  return FromName<TFlashRange>(RangeNames, name);
}

const char* LayoutName(TImageLayout layout) { return LayoutNames[layout]; }

std::optional<TImageLayout> LayoutFromName(std::string_view name) {
  return FromName<TImageLayout>(LayoutNames, name);
}

std::optional<int> EepromAddressFromText(std::string_view text) {
  const std::optional<int64_t> value = ReadIntegerText(std::string(text));
  if (!value || *value < LowestEepromAddress || *value > HighestEepromAddress) return std::nullopt;
  return static_cast<int>(*value);
}

std::string EepromAddressText(int address) { return HexByteText(static_cast<uint8_t>(address)); }
