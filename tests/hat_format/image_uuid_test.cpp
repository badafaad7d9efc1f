// A new UUID for an existing image: its own layout, that atom's CRC, nothing else touched.
#include <gtest/gtest.h>

#include "atom_decoder.h"
#include "hat_image_writer.h"
#include "image_uuid.h"
#include "uuid_text.h"

namespace {
constexpr const char* OldUuid = "f325ec9b-256a-49ef-800b-06e10b83ccf4";
constexpr const char* NewUuid = "0b6c1d2e-3f40-4152-8637-48596a7b8c9d";

// The texts ACME and Board fix the size of the vendor atom, on which the offsets in the test rest.
// The custom atom behind it would show a change made too far along.
std::vector<uint8_t> Image(TWriterCrc crc, TWriterUuidOrder order, uint8_t version) {
  THatImageWriter w(4096);
  w.Crc(crc).Header(2, 0, version);
  w.Vendor(0, THatImageWriter::UuidBytes(OldUuid, order), 7, 3, "ACME", "Board");
  w.Atom(atCustom, 1, {1, 2, 3}).Eeplen();
  return w.Image();
}

TEST(ImageUuid, TheUuidGoesInTheImagesOwnOrderAndOnlyItAndItsCrcChange) {
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    TLayoutFamily family;
    TWriterUuidOrder order;
  } cases[] = {
      {"classic", Image(TWriterCrc::CcittFalse, TWriterUuidOrder::GuidLayout, 1), TLayoutFamily::Classic,
       TWriterUuidOrder::GuidLayout},
      {"HAT", Image(TWriterCrc::Arc, TWriterUuidOrder::Reversed, 1), TLayoutFamily::Platform,
       TWriterUuidOrder::Reversed},
      {"HAT+", Image(TWriterCrc::Arc, TWriterUuidOrder::Reversed, 2), TLayoutFamily::Platform,
       TWriterUuidOrder::Reversed},
  };
  const TGUID uuid = *ParseUuidText(NewUuid);
  for (const auto& c : cases) {
    // The fallback is the other family: the image's CRCs decide.
    const TLayoutFamily other = c.family == TLayoutFamily::Classic ? TLayoutFamily::Platform : TLayoutFamily::Classic;
    const TUuidChange change = ReplaceImageUuid(c.image, uuid, other);
    ASSERT_FALSE(change.failure.Failed()) << c.what;
    EXPECT_EQ(c.family, change.layout) << c.what;

    // Only the 16 UUID bytes and the 2 CRC bytes are patched into a copy of the original, so any
    // other change makes the comparison fail.
    std::vector<uint8_t> expected = c.image;
    const std::vector<uint8_t> stored = THatImageWriter::UuidBytes(NewUuid, c.order);
    // The UUID opens the vendor data, after 12 bytes of image header and 8 of atom header.
    std::copy(stored.begin(), stored.end(), expected.begin() + 20);
    // The 24 stands for 22 fixed data bytes plus the 2 of the CRC, and 4 and 5 are the text
    // lengths. Taking 2 off steps back to the first CRC byte, at 51.
    const uint32_t crcAt = 12 + 8 + 24 + 4 + 5 - 2;
    // The CRC covers the atom header and data, bytes 12 to 50, and not itself.
    const uint16_t crc = THatImageWriter::CrcOf(
        c.family == TLayoutFamily::Platform ? TWriterCrc::Arc : TWriterCrc::CcittFalse, expected.data() + 12,
        crcAt - 12);
    expected[crcAt] = static_cast<uint8_t>(crc & 0xFF);
    expected[crcAt + 1] = static_cast<uint8_t>(crc >> 8);
    EXPECT_EQ(expected, change.image) << c.what;

    const TDecodedImage decoded = DecodeImage(change.image, other);
    // The streamed text is evaluated only on failure, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(decoded.problems.empty()) << c.what << ": " << decoded.problems.front().text;
    EXPECT_EQ(uuid, decoded.atoms.vendor.uuid) << c.what;
  }
}

TEST(ImageUuid, AnImageThatCannotHoldAUuidIsRefused) {
  THatImageWriter gpioOnly(4096);
  gpioOnly.Header(1).Gpio(0, 0, 0, std::vector<uint8_t>(28, 0)).Eeplen();
  // Ten data bytes cannot hold the 16 of a UUID; the atom starts right after the header, at 12 =
  // 0x000C.
  THatImageWriter shortVendor(4096);
  shortVendor.Header(1).Atom(atVendor, 0, std::vector<uint8_t>(10, 0)).Eeplen();
  const struct {
    const char* what;
    std::vector<uint8_t> image;
    const char* failure;
  } cases[] = {
      {"blank", std::vector<uint8_t>(4096, 0xFF), "The image holds no vendor atom to carry a UUID."},
      {"no vendor atom", gpioOnly.Image(), "The image holds no vendor atom to carry a UUID."},
      {"a vendor atom of 10 bytes", shortVendor.Image(),
       "The vendor atom at 0x000C holds 10 data bytes, too few for a UUID."},
  };
  for (const auto& c : cases) {
    const TUuidChange change = ReplaceImageUuid(c.image, *ParseUuidText(NewUuid));
    EXPECT_EQ(c.failure, change.failure.detail) << c.what;
    EXPECT_EQ(TFailureKind::FormatError, change.failure.kind) << c.what;
    EXPECT_TRUE(change.image.empty()) << c.what;
  }
}
}  // namespace
