#include "uuid_text.h"

#include <gtest/gtest.h>

TEST(UuidText, GroupsInGuidOrderUpperCase) {
  TGUID uuid;
  uuid.D1 = 0x76543210;
  uuid.D2 = 0xBA98;
  uuid.D3 = 0x0edc;
  uuid.D4 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  EXPECT_EQ("{76543210-BA98-0EDC-0123-456789ABCDEF}", UuidText(uuid));
  EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", UuidText(TGUID{}));
}
