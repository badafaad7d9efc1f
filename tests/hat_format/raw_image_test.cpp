/*
 * Loads raw files that are shorter than, equal to, longer than the image, or empty, and checks the
 * bytes and the warnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raw_image.h"

namespace {
TEpromBuffer Pattern(size_t size, uint8_t seed) {
  TEpromBuffer bytes(size);
  // Two seeds give buffers that differ at every index: 7 and 99 are 92 apart modulo 256. A byte
  // from the file is thus never mistaken for an old one.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 256 + seed);
  return bytes;
}
}  // namespace

TEST(RawImage, BytesGoAtZeroAndWhatDidNotFitIsSaid) {
  const TEpromBuffer before = Pattern(4096, 7);
  const TEpromBuffer file = Pattern(8192, 99);
  TEpromBuffer shorter = before;
  // A short file replaces its own 100 bytes and leaves the rest of the image as it was.
  std::copy_n(file.begin(), 100, shorter.begin());
  struct TCase {
    const char* name;
    size_t bytes;  // the first of file
    TEpromBuffer image;
    std::vector<std::string> warnings;
  } cases[] = {
      {"shorter than the image", 100, shorter, {}},
      {"as long as the image", 4096, TEpromBuffer(file.begin(), file.begin() + 4096), {}},
      {"longer than the image", 8192, TEpromBuffer(file.begin(), file.begin() + 4096),
       {"The file holds data up to 0x1FFF, beyond the 4,096 bytes of a 24C32: 0x1000\u20130x1FFF was dropped. "
        "A 24C64 would hold it."}},
      {"empty", 0, before, {"The file is empty: nothing was loaded."}},
  };
  for (const TCase& c : cases) {
    TEpromBuffer image = before;
    // The string is made from a range, so zero bytes in the pattern do not end it early.
    const TDecodeOutcome outcome = DecodeRawBytes(std::string(file.begin(), file.begin() + c.bytes), image);
    EXPECT_EQ(c.warnings, outcome.warnings) << c.name;
    EXPECT_EQ(c.image, image) << c.name;
  }
}
