#include "capacity_caption.h"

const char* CapacityCaption(TEpromCapacity capacity) {
  // The lower-case c of the largest menu entry is how the menu has always read.
  static const char* const captions[] = {"24C16", "24C32", "24C64", "24C128", "24c256", "24C512", "24CM01"};
  return captions[capacity];
}
