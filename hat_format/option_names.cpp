/*
 * Turns chip sizes, page sizes, flash ranges, layouts and chip addresses into the words users
 * type, and back. Going out, a table is indexed by the enum value; coming in, FromName walks the
 * list of values and compares each one's name, so both directions rest on the same table. A word
 * that matches nothing gives nullopt, which callers must check.
 */
#include "option_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "integer_text.h"
#include "number_text.h"

namespace {
constexpr const char* PartNames[] = {"24C16", "24C32", "24C64", "24C128", "24C256", "24C512", "24CM01"};
// Checks the number of names only: their order must still be kept in step with the enum by hand.
static_assert(std::size(PartNames) == CapacityBytes.size());
constexpr TEpromCapacity Capacities[] = {ec16, ec32, ec64, ec128, ec256, ec512, ec1024};
constexpr TPageSize PageSizes[] = {psAutomatic, ps8, ps16, ps32, ps64, ps128, ps256};
constexpr const char* PageSizeNames[] = {"auto", "8", "16", "32", "64", "128", "256"};
static_assert(std::size(PageSizeNames) == std::size(PageSizes));
constexpr const char* RangeNames[] = {"chip", "content"};
constexpr const char* LayoutNames[] = {"classic", "hat", "hatplus"};

// "a, b or c".
template <typename TItems, typename TName>
std::string ListText(const TItems& items, TName name) {
  // Three items give "classic, hat or hatplus": ", " before the second, " or " before the last. A
  // single item gets no separator, as the first place is tested first.
  std::string text;
  for (size_t i = 0; i < std::size(items); ++i)
    text += (i == 0 ? "" : i + 1 == std::size(items) ? " or " : ", ") + std::string(name(items[i]));
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The item whose name is name, in either case.
template <typename TItems, typename TName>
auto FromName(const TItems& items, TName nameOf, std::string_view name) -> std::optional<std::decay_t<decltype(items[0])>> {
  // Both sides are lowered, so a table may hold capitals; the first match wins.
  const std::string lower = Lower(name);
  for (const auto& item : items)
    if (lower == Lower(nameOf(item))) return item;
  return std::nullopt;
}
}  // namespace

const char* PartName(TEpromCapacity capacity) { return PartNames[capacity]; }

std::string CapacityName(TEpromCapacity capacity) { return Lower(PartName(capacity)); }

std::optional<TEpromCapacity> CapacityFromName(std::string_view name) {
  return FromName(Capacities, CapacityName, name);
}

std::string CapacityNamesText() { return ListText(Capacities, CapacityName); }

const char* PageSizeName(TPageSize size) { return PageSizeNames[size]; }

std::optional<TPageSize> PageSizeFromName(std::string_view name) { return FromName(PageSizes, PageSizeName, name); }

std::string PageSizeNamesText() { return ListText(PageSizes, PageSizeName); }

const char* FlashRangeName(TFlashRange range) { return RangeNames[range]; }

std::optional<TFlashRange> FlashRangeFromName(std::string_view name) {
  return FromName(std::array{frChip, frContent}, FlashRangeName, name);
}

const char* LayoutName(TImageLayout layout) { return LayoutNames[layout]; }

std::string LayoutNamesText() { return ListText(ImageLayouts, LayoutName); }

std::optional<TImageLayout> LayoutFromName(std::string_view name) { return FromName(ImageLayouts, LayoutName, name); }

std::optional<int> EepromAddressFromText(std::string_view text) {
  const std::optional<int64_t> value = ReadIntegerText(std::string(text));
  // The range is tested on the 64-bit value, so the cast below cannot cut a large number down to a
  // valid address.
  if (!value || *value < LowestEepromAddress || *value > HighestEepromAddress) return std::nullopt;
  return static_cast<int>(*value);
}

std::string EepromAddressText(int address) { return HexByteText(static_cast<uint8_t>(address)); }

std::string I2cClientName(int bus, int address) {
  // Bus 1 and address 0x50 give "1-0050". The longest result, an 11-character bus and 8 hex
  // digits, still fits with its NUL.
  char name[24];
  std::snprintf(name, sizeof name, "%d-%04x", bus, address);
  return name;
}
