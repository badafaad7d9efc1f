/*
 * Checks that UUID text is read in its accepted spellings and refused otherwise, and that sixteen
 * given bytes become a version 4 UUID. Guid() builds the expected value field by field, so the
 * parser is not checked against itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "uuid_bytes.h"
#include "uuid_text.h"

namespace {
TGUID Guid(uint32_t d1, uint16_t d2, uint16_t d3, std::array<uint8_t, 8> d4) {
  TGUID uuid;
  uuid.D1 = d1;
  uuid.D2 = d2;
  uuid.D3 = d3;
  uuid.D4 = d4;
  return uuid;
}
}  // namespace

TEST(UuidText, ParsesBothCasesWithOrWithoutBraces) {
  const TGUID expected = Guid(0x3F2504E0, 0x4F89, 0x41D3, {0x9A, 0x0C, 0x03, 0x05, 0xE8, 0x2C, 0x33, 0x01});
  for (const char* text : {"3f2504e0-4f89-41d3-9a0c-0305e82c3301\n",  // as the kernel hands it out
                           "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}", "  3F2504E0-4f89-41D3-9a0c-0305E82C3301\r\n"}) {
    const std::optional<TGUID> uuid = ParseUuidText(text);
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(uuid) << text;
    EXPECT_EQ(expected, *uuid) << text;
  }
  EXPECT_EQ("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}", UuidText(expected));
}

TEST(UuidText, RefusesMalformedText) {
  for (const char* text : {"", "3f2504e0-4f89-41d3-9a0c-0305e82c330",   // a digit short
                           "3f2504e0-4f89-41d3-9a0c-0305e82c33011",     // a digit over
                           "3f2504e04-f89-41d3-9a0c-0305e82c3301",      // hyphen moved
                           "3f2504e0-4f89-41d3-9a0c-0305e82c33g1",      // not a digit
                           "3f2504e0-4f89-41d3-9a0c+0305e82c3301",      // not a hyphen
                           "{3f2504e0-4f89-41d3-9a0c-0305e82c3301", "3f2504e0 4f89 41d3 9a0c 0305e82c3301"}) {
    EXPECT_FALSE(ParseUuidText(text)) << text;
  }
}

TEST(RandomUuid, RandomBytesGetVersionAndVariantBits) {
  std::array<uint8_t, 16> ones;
  ones.fill(0xFF);
  // Byte 6 keeps its low four bits and gets 4 on top, byte 8 keeps its low six and gets binary 10:
  // 0xFF becomes 0x4F and 0xBF. In the counting input, 0x06 becomes 0x46 and 0x08 becomes 0x88,
  // with the other bytes in reading order.
  EXPECT_EQ("{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}", UuidText(RandomUuid(ones)));
  EXPECT_EQ("{00000000-0000-4000-8000-000000000000}", UuidText(RandomUuid({})));
  const std::array<uint8_t, 16> counting = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ("{00010203-0405-4607-8809-0A0B0C0D0E0F}", UuidText(RandomUuid(counting)));
}
