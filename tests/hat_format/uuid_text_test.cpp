/*
 * Pins how a UUID is printed and how its sixteen bytes are stored for each layout family. Classic
 * pairs with upper-case text in braces and GUID byte order, Platform with canonical lower-case
 * text and fully reversed bytes; reading with the wrong family would give a different UUID.
 */
#include "uuid_text.h"

#include <gtest/gtest.h>

#include "hat_image_writer.h"
#include "uuid_bytes.h"

TEST(UuidText, GroupsInGuidOrderUpperCase) {
  TGUID uuid;
  uuid.D1 = 0x76543210;
  uuid.D2 = 0xBA98;
  uuid.D3 = 0x0edc;
  uuid.D4 = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  EXPECT_EQ("{76543210-BA98-0EDC-0123-456789ABCDEF}", UuidText(uuid));
  EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", UuidText(TGUID{}));
  EXPECT_EQ("76543210-ba98-0edc-0123-456789abcdef", CanonicalUuidText(uuid));
  EXPECT_EQ(UuidText(uuid), UuidTextFor(uuid, TLayoutFamily::Classic));
  EXPECT_EQ(CanonicalUuidText(uuid), UuidTextFor(uuid, TLayoutFamily::Platform));
}

TEST(UuidBytes, PlatformOrderIsTheCanonicalBytesReversed) {
  const char text[] = "f325ec9b-256a-49ef-800b-06e10b83ccf4";
  const TGUID uuid = *ParseUuidText(text);
  // The text's last byte, f4, comes first and its first, f3, comes last.
  const TUuidBytes platform = {0xf4, 0xcc, 0x83, 0x0b, 0xe1, 0x06, 0x0b, 0x80,
                               0xef, 0x49, 0x6a, 0x25, 0x9b, 0xec, 0x25, 0xf3};
  // The first three fields are little-endian, so f325ec9b is stored as 9b ec 25 f3 and 256a as 6a
  // 25; the last eight bytes keep the text's order.
  const TUuidBytes guid = {0x9b, 0xec, 0x25, 0xf3, 0x6a, 0x25, 0xef, 0x49,
                           0x80, 0x0b, 0x06, 0xe1, 0x0b, 0x83, 0xcc, 0xf4};
  EXPECT_EQ(platform, StoredUuidBytes(uuid, TLayoutFamily::Platform));
  EXPECT_EQ(guid, StoredUuidBytes(uuid, TLayoutFamily::Classic));
  EXPECT_EQ(uuid, UuidFromStored(platform, TLayoutFamily::Platform));
  EXPECT_EQ(uuid, UuidFromStored(guid, TLayoutFamily::Classic));
  EXPECT_EQ(text, CanonicalUuidText(uuid));
  // The test writer's orders, made without the code under test, agree.
  EXPECT_EQ(std::vector<uint8_t>(platform.begin(), platform.end()),
            THatImageWriter::UuidBytes(text, TWriterUuidOrder::Reversed));
  EXPECT_EQ(std::vector<uint8_t>(guid.begin(), guid.end()),
            THatImageWriter::UuidBytes(text, TWriterUuidOrder::GuidLayout));
}
