/*
 * Turns chip sizes, page sizes, flash ranges and addresses into names and back. The enum values
 * index the name tables directly, while the reverse lookups go through ItemFromName, which
 * compares each item's name without regard to case. Reading and listing use the same name
 * functions, so a listed name can also be read back.
 */
#include "option_names.h"

#include <array>
#include <cstdio>
#include <string>

#include "integer_text.h"
#include "named_items.h"
#include "number_text.h"

namespace {
// Indexed by TEpromCapacity, so the order must follow the enum. The assertion below catches a
// missing name, not two swapped ones.
constexpr const char* PartNames[] = {"24C16", "24C32", "24C64", "24C128", "24C256", "24C512", "24CM01"};
static_assert(std::size(PartNames) == CapacityBytes.size());
constexpr TEpromCapacity Capacities[] = {ec16, ec32, ec64, ec128, ec256, ec512, ec1024};
constexpr TPageSize PageSizes[] = {psAutomatic, ps8, ps16, ps32, ps64, ps128, ps256};
constexpr const char* PageSizeNames[] = {"auto", "8", "16", "32", "64", "128", "256"};
static_assert(std::size(PageSizeNames) == std::size(PageSizes));
constexpr const char* RangeNames[] = {"chip", "content"};
}  // namespace

const char* PartName(TEpromCapacity capacity) { return PartNames[capacity]; }

std::string CapacityName(TEpromCapacity capacity) { return LowerCaseText(PartName(capacity)); }

std::optional<TEpromCapacity> CapacityFromName(std::string_view name) {
  return ItemFromName(Capacities, CapacityName, name);
}

std::string CapacityNamesText() { return NameListText(Capacities, CapacityName); }

const char* PageSizeName(TPageSize size) { return PageSizeNames[size]; }

std::optional<TPageSize> PageSizeFromName(std::string_view name) { return ItemFromName(PageSizes, PageSizeName, name); }

std::string PageSizeNamesText() { return NameListText(PageSizes, PageSizeName); }

const char* FlashRangeName(TFlashRange range) { return RangeNames[range]; }

std::optional<TFlashRange> FlashRangeFromName(std::string_view name) {
  return ItemFromName(std::array{frChip, frContent}, FlashRangeName, name);
}

std::optional<int> EepromAddressFromText(std::string_view text) {
  const std::optional<int64_t> value = ReadIntegerText(std::string(text));
  // A text without a prefix is decimal: "80" is 0x50 and accepted, "50" lies below the range and
  // is refused.
  if (!value || *value < LowestEepromAddress || *value > HighestEepromAddress) return std::nullopt;
  return static_cast<int>(*value);
}

std::string EepromAddressText(int address) { return HexByteText(static_cast<uint8_t>(address)); }

std::string I2cClientName(int bus, int address) {
  // Room for the longest case: 11 characters of bus, a dash, 8 hex digits and the final zero make
  // 21.
  char name[24];
  std::snprintf(name, sizeof name, "%d-%04x", bus, address);
  return name;
}
