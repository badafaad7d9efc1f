#include "capacity_caption.h"

#include <array>

std::string CapacityCaption(TEpromCapacity capacity) {
  // The menu's own captions, its lower-case "24c256" included.
  static const std::array<const char*, CapacityBytes.size()> captions = {"24C16",  "24C32",  "24C64",
                                                                         "24C128", "24c256", "24C512"};
  return captions[capacity];
}
