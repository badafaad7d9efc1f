// The names of chip sizes, page sizes, flash ranges and chip addresses: as
// messages and reports write them ("24C32") and as the command line and the
// settings file take them ("24c32", "16", "content", "0x50").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flash_range.h"
#include "part_sizes.h"

// "24C16" ... "24C512", "24CM01": the part, as messages name it.
const char* PartName(TEpromCapacity capacity);
// "24c16" ... "24cm01", the part's name in lower case.
std::string CapacityName(TEpromCapacity capacity);
// Either case.
std::optional<TEpromCapacity> CapacityFromName(std::string_view name);
// "24c16, 24c32, ... or 24cm01".
std::string CapacityNamesText();

// "auto", "8", "16".
const char* PageSizeName(TPageSize size);
std::optional<TPageSize> PageSizeFromName(std::string_view name);
// "auto, 8 or 16".
std::string PageSizeNamesText();

// "chip", "content".
const char* FlashRangeName(TFlashRange range);
std::optional<TFlashRange> FlashRangeFromName(std::string_view name);

// The addresses a HAT EEPROM answers at: 0x50 to 0x57.
constexpr int LowestEepromAddress = 0x50;
constexpr int HighestEepromAddress = 0x57;
// "0x50" (or "0X50", "$50", "80"), within the range above.
std::optional<int> EepromAddressFromText(std::string_view text);
// "0x50".
std::string EepromAddressText(int address);
// The kernel's name of the I2C client at address on bus N: "0-0050".
std::string I2cClientName(int bus, int address);

// The addresses a HAT's EEPROM is found at, and what sits there.
struct TEepromAddressUse {
  int address;
  const char* meaning;
};
constexpr TEepromAddressUse EepromAddressUses[] = {
    {0x50, "HAT or HAT+"},
    {0x51, "stackable HAT+"},
    {0x52, "stackable power HAT+, first mode"},
    {0x53, "stackable power HAT+, second mode"},
};
