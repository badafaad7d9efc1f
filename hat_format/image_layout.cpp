/*
 * Maps the three layouts to their names, CRC family, header version and GPIO map rule. Classic and
 * HAT share header version 1, so LayoutOfImage needs the family to tell them apart.
 */
#include "image_layout.h"

#include "crc16.h"

const char* LayoutWord(TImageLayout layout) {
  switch (layout) {
    case ilClassic: return "Classic";
    case ilHat: return "HAT";
    case ilHatPlus: return "HAT+";
  }
  return "";
}

std::string LayoutText(TImageLayout layout) { return std::string(LayoutWord(layout)) + " layout"; }

TImageLayout LayoutOfImage(TLayoutFamily family, uint8_t headerVersion) {
  if (family == TLayoutFamily::Classic) return ilClassic;
  // Any Platform version other than 2 counts as HAT.
  return headerVersion == HeaderVersionOf(ilHatPlus) ? ilHatPlus : ilHat;
}

TLayoutFamily FamilyOf(TImageLayout layout) {
  return layout == ilClassic ? TLayoutFamily::Classic : TLayoutFamily::Platform;
}

uint8_t HeaderVersionOf(TImageLayout layout) { return layout == ilHatPlus ? 2 : 1; }

bool CarriesGpioMap(TImageLayout layout) { return layout != ilHatPlus; }

uint16_t AtomCrc(TLayoutFamily family, const uint8_t* data, uint32_t count) {
  // The families use different CRC routines, so a CRC made for one must not be written into the
  // other's image.
  return family == TLayoutFamily::Platform ? Crc16Arc(data, count) : CRC16(data, count);
}
