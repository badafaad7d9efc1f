// Pure pieces of the chip code: where an address goes on the bus, and which
// contents give a smaller chip away.
#include <gtest/gtest.h>

#include <vector>

#include "capacity_wrap.h"
#include "chip_addressing.h"
#include "option_names.h"

TEST(ChipAddressing, EachPartGetsItsWordAddressAndChipAddress) {
  struct TCase {
    TEpromCapacity part;
    int base;
    uint32_t address;
    int chipAddress;
    std::vector<uint8_t> wordBytes;
  } cases[] = {
      // One byte, bits 8 to 10 in the chip address.
      {ec16, 0x50, 0x0000, 0x50, {0x00}},
      {ec16, 0x50, 0x00FF, 0x50, {0xFF}},
      {ec16, 0x50, 0x0100, 0x51, {0x00}},
      {ec16, 0x50, 0x0523, 0x55, {0x23}},
      {ec16, 0x50, 0x07FF, 0x57, {0xFF}},
      // Two bytes, high first, at the chip's own address.
      {ec32, 0x50, 0x0000, 0x50, {0x00, 0x00}},
      {ec32, 0x50, 0x0FFF, 0x50, {0x0F, 0xFF}},
      {ec64, 0x53, 0x1234, 0x53, {0x12, 0x34}},
      {ec128, 0x50, 0x3F10, 0x50, {0x3F, 0x10}},
      {ec256, 0x57, 0x7FF0, 0x57, {0x7F, 0xF0}},
      {ec512, 0x50, 0xFFFF, 0x50, {0xFF, 0xFF}},
      // Two bytes, bit 16 in the chip address.
      {ec1024, 0x50, 0x0FFFF, 0x50, {0xFF, 0xFF}},
      {ec1024, 0x50, 0x10000, 0x51, {0x00, 0x00}},
      {ec1024, 0x56, 0x1ABCD, 0x57, {0xAB, 0xCD}},
  };
  for (const TCase& c : cases) {
    // For ec16 at 0x0523, the bits above the low byte are 5, so the chip address is 0x50 + 5 =
    // 0x55 and the word byte is 0x23.
    const TWireAddress wire = WireAddress(c.part, c.base, c.address);
    EXPECT_EQ(c.chipAddress, wire.chipAddress) << c.part << " " << c.address;
    // Cutting the array at wordByteCount makes the comparison check the number of bytes as well as
    // their values: one for ec16, two for the other parts.
    EXPECT_EQ(c.wordBytes, std::vector<uint8_t>(wire.wordBytes.begin(), wire.wordBytes.begin() + wire.wordByteCount))
        << c.part << " " << c.address;
  }
}

// ec16 needs the low three bits of the base clear, so 0x51 and 0x54 both fail. ec1024 needs just
// the lowest one, so 0x56 fits and 0x57 does not.
TEST(ChipAddressing, ABlockAddressedPartNeedsItsBlockBitsFree) {
  EXPECT_TRUE(BaseAddressFits(ec16, 0x50));
  EXPECT_FALSE(BaseAddressFits(ec16, 0x51));
  EXPECT_FALSE(BaseAddressFits(ec16, 0x54));
  EXPECT_TRUE(BaseAddressFits(ec32, 0x54));
  EXPECT_TRUE(BaseAddressFits(ec256, 0x57));
  EXPECT_TRUE(BaseAddressFits(ec1024, 0x50));
  EXPECT_FALSE(BaseAddressFits(ec1024, 0x51));
  EXPECT_TRUE(BaseAddressFits(ec1024, 0x56));
  EXPECT_FALSE(BaseAddressFits(ec1024, 0x57));
}

TEST(ChipAddressing, EachPartsPageUnlessAnotherIsAsked) {
  const uint32_t automatic[] = {16, 32, 32, 64, 64, 128, 128};
  const uint32_t largest[] = {16, 32, 32, 64, 64, 128, 256};
  for (size_t part = 0; part < CapacityBytes.size(); ++part) {
    // Relies on the enumerators running from 0 in the order of CapacityBytes; both tables above
    // are indexed the same way, from ec16 to ec1024.
    const auto capacity = static_cast<TEpromCapacity>(part);
    EXPECT_EQ(automatic[part], PageBytes(capacity, psAutomatic)) << part;
    EXPECT_EQ(largest[part], LargestPageBytes(capacity)) << part;
    uint32_t bytes = 8;
    for (TPageSize size : {ps8, ps16, ps32, ps64, ps128, ps256}) {
      // An explicit size comes back as asked, even beyond the part's largest page: ps256 on ec16
      // gives 256, not 16.
      EXPECT_EQ(bytes, PageBytes(capacity, size)) << part;
      EXPECT_EQ(size, PageSizeFromName(std::to_string(bytes))) << bytes;
      bytes *= 2;
    }
  }
  EXPECT_LE(largest[ec1024], MaxPageBytes);
}

TEST(CapacityWrap, ContentsRepeatingWithASmallerPartsSizeNameThatPart) {
  std::vector<uint8_t> counting(4096);
  // i * 7 alone repeats every 256 bytes. Adding the block number, 0 to 15, makes the sixteen
  // blocks differ, so the pattern has no repeat shorter than 4 KiB.
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  const auto repeated = [&](size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = counting[i % counting.size()];
    return bytes;
  };
  std::vector<uint8_t> oneDifferent = repeated(32768);
  // One flipped bit in the last byte must be enough to spoil the match, so the comparison has to
  // reach the end of the data.
  oneDifferent[32767] ^= 1;
  std::vector<uint8_t> halves(32768, 0x00);  // a 24C128 that holds zeros, then ones: two values
  std::fill(halves.begin() + 16384, halves.end(), 0x11);

  EXPECT_EQ(ec32, WrappedCapacity(repeated(32768).data(), 32768));
  EXPECT_EQ(ec32, WrappedCapacity(repeated(8192).data(), 8192));
  EXPECT_EQ(std::nullopt, WrappedCapacity(repeated(4096).data(), 4096)) << "a chip of the size chosen";
  EXPECT_EQ(std::nullopt, WrappedCapacity(oneDifferent.data(), 32768));
  EXPECT_EQ(std::nullopt, WrappedCapacity(halves.data(), 32768));
  // A single value repeats at any length, so it says nothing about the chip's size and no part may
  // be named.
  for (uint8_t fill : {0x00, 0xFF}) {
    const std::vector<uint8_t> same(32768, fill);
    EXPECT_EQ(std::nullopt, WrappedCapacity(same.data(), 32768)) << "a blank chip of any size";
  }
  // A 24C16's two kilobytes, read as a 24C64.
  std::vector<uint8_t> small(8192);
  for (size_t i = 0; i < small.size(); ++i) small[i] = counting[i % 2048];
  // The data repeats every 4096 bytes too, so the smallest part that fits has to win over ec32.
  EXPECT_EQ(ec16, WrappedCapacity(small.data(), 8192));
  // A 24C512 read as a 24CM01.
  std::vector<uint8_t> large(0x20000);
  // The block number runs from 0 to 255 within 64 KiB and then restarts, so the halves are equal
  // and no smaller part's size fits.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 0x10000 * 7 + (i % 0x10000 >> 8));
  EXPECT_EQ(ec512, WrappedCapacity(large.data(), 0x20000));
}
