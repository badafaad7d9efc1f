/*
 * Words the warning by looking sizes up in CapacityBytes, whose index is cast to TEpromCapacity,
 * so the table and the enum must keep the same order.
 */
#include "dropped_data.h"

#include "number_text.h"
#include "option_names.h"

namespace {
std::string ImageWords(size_t imageBytes) {
  for (size_t c = 0; c < CapacityBytes.size(); ++c)
    if (CapacityBytes[c] == imageBytes) return std::string("a ") + PartName(static_cast<TEpromCapacity>(c));
  return "the image";
}

std::string HolderWords(uint32_t last) {
  // Sizes ascend, so the first match is the smallest part. last is an address, hence the strict
  // comparison: 0x1000 needs the 0x2000-byte part.
  for (size_t c = 0; c < CapacityBytes.size(); ++c)
    if (last < CapacityBytes[c]) return std::string("A ") + PartName(static_cast<TEpromCapacity>(c)) + " would hold it.";
  return "No chip this tool knows would hold it.";
}
}  // namespace

std::string DroppedDataWarning(uint32_t first, uint32_t last, size_t imageBytes) {
  const std::string range = first == last ? AddressText(first) : AddressText(first) + "\u2013" + AddressText(last);
  return "The file holds data up to " + AddressText(last) + ", beyond the " + CountText(imageBytes) +
         " bytes of " + ImageWords(imageBytes) + ": " + range + " was dropped. " + HolderWords(last);
}
