// Where the chip and an image part, the one comparison that flash's read-back
// and verify share.
#pragma once

#include <cstdint>
#include <string>

struct TImageDifference {
  uint32_t count = 0;  // bytes that differ
  uint32_t first = 0;  // address of the first of them
  uint8_t expected = 0, found = 0;  // the image's byte and the chip's there
};

TImageDifference CompareImages(const uint8_t* expected, const uint8_t* found, uint32_t length);
// "2 bytes differ, the first at address 0x0020 (wrote 0x5A, read 0xFF)": the
// image's byte under expectedWord, the chip's under foundWord.
std::string DifferenceText(const TImageDifference& difference, const char* expectedWord, const char* foundWord);
