// The layouts an image is built in, and the two families a decoded image is in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Which checksum the atoms carry and how the UUID's 16 bytes are stored.
enum class TLayoutFamily {
  Classic,   // CRC-16/CCITT-FALSE, UUID in GUID layout
  Platform,  // CRC-16/ARC, UUID's canonical bytes reversed
};

// What "Validate" and the command line's build make.
enum TImageLayout { ilClassic, ilHat, ilHatPlus };

constexpr std::array<TImageLayout, 3> ImageLayouts = {ilClassic, ilHat, ilHatPlus};

// "Classic", "HAT", "HAT+": the one word for each layout, in menus, options and reports.
const char* LayoutWord(TImageLayout layout);
// "HAT+ layout".
std::string LayoutText(TImageLayout layout);
// The layout an image of the family and header version is in.
TImageLayout LayoutOfImage(TLayoutFamily family, uint8_t headerVersion);

TLayoutFamily FamilyOf(TImageLayout layout);
// Header version: 1 a HAT, 2 a HAT+.
uint8_t HeaderVersionOf(TImageLayout layout);
// HAT+ images carry no GPIO map.
bool CarriesGpioMap(TImageLayout layout);

// The checksum of an atom's bytes from its type to the end of its data, in the family's form.
uint16_t AtomCrc(TLayoutFamily family, const uint8_t* data, uint32_t count);
