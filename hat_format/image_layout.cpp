#include "image_layout.h"

#include "crc16.h"

const char* LayoutCaption(TImageLayout layout) {
  switch (layout) {
    case ilClassic: return "Classic layout";
    case ilHat: return "HAT layout";
    case ilHatPlus: return "HAT+ layout";
  }
  return "";
}

TLayoutFamily FamilyOf(TImageLayout layout) {
  return layout == ilClassic ? TLayoutFamily::Classic : TLayoutFamily::Platform;
}

uint8_t HeaderVersionOf(TImageLayout layout) { return layout == ilHatPlus ? 2 : 1; }

bool CarriesGpioMap(TImageLayout layout) { return layout != ilHatPlus; }

uint16_t AtomCrc(TLayoutFamily family, const uint8_t* data, uint32_t count) {
  return family == TLayoutFamily::Platform ? Crc16Arc(data, count) : CRC16(data, count);
}
