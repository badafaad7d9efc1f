// The names the command line and the settings file give chip sizes, page sizes,
// flash ranges, layouts and chip addresses: "24c32", "16", "content", "hatplus", "0x50".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hat_types.h"
#include "image_layout.h"

// "24c16" ... "24c256", "24c512", "24cm01".
const char* CapacityName(TEpromCapacity capacity);
// Either case.
std::optional<TEpromCapacity> CapacityFromName(std::string_view name);

// "24c16, 24c32, ... or 24cm01", for the messages that list them.
std::string CapacityNameList();

// "auto", "8", "16".
const char* PageSizeName(TPageSize size);
std::optional<TPageSize> PageSizeFromName(std::string_view name);

// "chip", "content".
const char* FlashRangeName(TFlashRange range);
std::optional<TFlashRange> FlashRangeFromName(std::string_view name);

// "classic", "hat", "hatplus".
const char* LayoutName(TImageLayout layout);
std::optional<TImageLayout> LayoutFromName(std::string_view name);

// The addresses a HAT EEPROM answers at: 0x50 to 0x57.
constexpr int LowestEepromAddress = 0x50;
constexpr int HighestEepromAddress = 0x57;
// "0x50" (or "0X50", "$50", "80"), within the range above.
std::optional<int> EepromAddressFromText(std::string_view text);
// "0x50".
std::string EepromAddressText(int address);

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
