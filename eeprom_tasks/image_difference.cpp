/*
 * Finds how two equally long byte runs differ and words the result.
 */
#include "image_difference.h"

#include "number_text.h"

TImageDifference CompareImages(const uint8_t* expected, const uint8_t* found, uint32_t length) {
  TImageDifference difference;
  for (uint32_t a = 0; a < length; ++a) {
    if (expected[a] == found[a]) continue;
    // The old count is tested, so the first mismatch alone records address and bytes; the braces
    // set count to 1 again, and later mismatches just add.
    if (difference.count++ == 0) difference = {1, a, expected[a], found[a]};
  }
  return difference;
}

std::string DifferenceText(const TImageDifference& d, const char* expectedWord, const char* foundWord) {
  return CountText(d.count) + (d.count == 1 ? " byte differs" : " bytes differ") + ", the first at address " +
         AddressText(d.first) + " (" + expectedWord + " " + HexByteText(d.expected) + ", " + foundWord + " " +
         HexByteText(d.found) + ").";
}
