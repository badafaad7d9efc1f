/*
 * Turns laid-out images into Intel HEX text and checks it character by character for one known
 * image, then by decoding it back at each capacity.
 */
#include <gtest/gtest.h>

#include <string>

#include "hex_text.h"
#include "image_builder.h"
#include "part_sizes.h"
#include "uuid_text.h"

TEST(HexSave, AcmeBoardImageStartsWithTheKnownLine) {
  TEpromBuffer image(4096, 0);
  LayOutImage(NewAtoms("ACME", "Board", 1, 1, *ParseUuidText("3b2f7c1e-9a4d-4e6b-8c5f-0d1e2f3a4b5c")),
              FamilyOf(ilClassic), image);
  const std::string text = HexFileText(image);
  // A record of 16 bytes takes 43 characters and a newline, hence 44. The first record's bytes sum
  // to 0x1A9, so its checksum is 0x100 - 0xA9 = 0x57.
  EXPECT_EQ(":10000000522D5069010002005D0000000100000057\n", text.substr(0, 44));
  EXPECT_EQ(256u * 44 + 13, text.size());  // 256 records, the end record and an empty line
  EXPECT_EQ(":100FF000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF01\n:00000001FF\n\n", text.substr(255 * 44));
}

TEST(HexSave, RoundTripRestoresEveryCapacity) {
  for (const uint32_t size : CapacityBytes) {
    // A pattern that differs on every byte of a 256-byte run.
    TEpromBuffer image(size);
    // Adding i / 256 shifts each run by one, so data restored one run too early or too late is
    // noticed.
    for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(i * 131 + i / 256);
    TEpromBuffer back(size, 0);
    const TDecodeOutcome outcome = DecodeHexText(HexFileText(image), back);
    EXPECT_TRUE(outcome.warnings.empty()) << size;
    EXPECT_EQ(image, back) << size;
  }
}
