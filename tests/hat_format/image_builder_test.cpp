/*
 * Lays new atoms into 4096-byte images and checks the result against fixed offsets and CRCs, by
 * decoding it again, and against the bytes of a separate writer. Build serves several cases:
 * NewAtoms makes the atoms, LayOutImage writes them over a zeroed buffer, and DecodeImage reads
 * that buffer with the same layout family. The buffers start as zeros so that a byte left
 * unwritten shows, because the unused tail has to be 0xFF. The text cases cover the limit of 255
 * bytes that a one-byte length field sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atom_decoder.h"
#include "atom_report.h"
#include "crc16.h"
#include "hat_image_writer.h"
#include "image_builder.h"
#include "le_bytes.h"
#include "utf8_prefix.h"
#include "uuid_text.h"

namespace {
const TGUID Uuid = *ParseUuidText("3b2f7c1e-9a4d-4e6b-8c5f-0d1e2f3a4b5c");

// The range is not checked: from + count has to stay within the image.
std::vector<uint8_t> Bytes(const TEpromBuffer& image, size_t from, size_t count) {
  return std::vector<uint8_t>(image.begin() + from, image.begin() + from + count);
}

// New atoms laid into a 4096-byte image that held zeros, and that image decoded again.
struct TBuilt {
  TEpromBuffer image = TEpromBuffer(4096, 0);
  TDecodedImage decoded;
};
TBuilt Build(const std::string& vendor, const std::string& product, uint16_t pid, uint16_t pver,
             TImageLayout layout = ilClassic) {
  TBuilt b;
  // The atoms, the laid-out image and the decoder have to agree on the family, since it decides
  // the CRC kind and the byte order of the UUID.
  LayOutImage(NewAtoms(vendor, product, pid, pver, Uuid, layout), FamilyOf(layout), b.image);
  b.decoded = DecodeImage(b.image, FamilyOf(layout));
  return b;
}
}  // namespace

TEST(ImageBuilder, AcmeBoardImageHasTheKnownLayoutAndCrcs) {
  const TBuilt b = Build("ACME", "Board", 1, 1);
  const TAtoms& atoms = b.decoded.atoms;
  // 16 bytes of UUID, 2 of pid, 2 of pver, 2 text lengths, 4 + 5 bytes of text and 2 of CRC make
  // 33.
  EXPECT_EQ(33u, atoms.vendor.dlen);
  // 12 bytes of header, 8 + 33 of vendor atom and 40 of GPIO atom make 93, the 0x5D in the header
  // below.
  EXPECT_EQ(93u, atoms.header.eeplen);
  const TEpromBuffer& image = b.image;
  EXPECT_EQ((std::vector<uint8_t>{0x52, 0x2D, 0x50, 0x69, 0x01, 0x00, 0x02, 0x00, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00,
                                  0x00, 0x00}),
            Bytes(image, 0, 16));

  // Vendor atom, offsets 12..52.
  EXPECT_EQ((std::vector<uint8_t>{0x21, 0, 0, 0}), Bytes(image, 16, 4));
  EXPECT_EQ(Uuid, atoms.vendor.uuid);
  // The classic form stores D1, D2 and D3 low byte first and D4 as it stands, so 3b2f7c1e begins
  // in the image as 1E 7C 2F 3B.
  EXPECT_EQ(Uuid.D1, GetU32(image, 20));
  EXPECT_EQ(Uuid.D2, GetU16(image, 24));
  EXPECT_EQ(Uuid.D3, GetU16(image, 26));
  EXPECT_EQ(std::vector<uint8_t>(Uuid.D4.begin(), Uuid.D4.end()), Bytes(image, 28, 8));
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 0, 4, 5, 'A', 'C', 'M', 'E', 'B', 'o', 'a', 'r', 'd'}), Bytes(image, 36, 15));
  // The CRC covers the atom's 8 head bytes and its data up to the CRC: 8 + 31 = 39 bytes from
  // offset 12, which puts the CRC at 51.
  EXPECT_EQ(CRC16(image.data() + 12, 39), GetU16(image, 51));
  EXPECT_EQ(atoms.vendor.crc16, GetU16(image, 51));

  // GPIO atom, offsets 53..92.
  std::vector<uint8_t> gpio = {0x02, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00};
  // After the 8 head bytes come 30 zeros: bank drive, power and 28 pins. The CRC 0x18FB follows
  // low byte first.
  gpio.resize(38, 0);
  gpio.push_back(0xFB);
  gpio.push_back(0x18);
  EXPECT_EQ(gpio, Bytes(image, 53, 40));
  EXPECT_EQ(0x18FB, atoms.gpio.crc16);

  EXPECT_TRUE(std::all_of(image.begin() + 93, image.end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(4096u, image.size());
}

TEST(ImageBuilder, BuiltImageDecodesToTheAtomsItWasBuiltFrom) {
  // The two bytes of each number differ, so a swapped byte order cannot pass.
  const TAtoms built = NewAtoms("Vendor Ltd", "Sensor HAT", 0x1234, 0xABCD, Uuid);
  TEpromBuffer image(4096, 0);
  LayOutImage(built, FamilyOf(ilClassic), image);
  const TDecodedImage d = DecodeImage(image, FamilyOf(ilClassic));
  const TAtoms& decoded = d.atoms;
  EXPECT_EQ("", d.failure);
  EXPECT_EQ(2, decoded.header.numatoms);
  EXPECT_EQ(built.header.eeplen, decoded.header.eeplen);
  EXPECT_EQ(built.vendor.uuid, decoded.vendor.uuid);
  EXPECT_EQ(0x1234, decoded.vendor.pid);
  EXPECT_EQ(0xABCD, decoded.vendor.pver);
  EXPECT_EQ("Vendor Ltd", decoded.vendor.vstr);
  EXPECT_EQ("Sensor HAT", decoded.vendor.pstr);
  EXPECT_EQ(built.vendor.crc16, decoded.vendor.crc16);
  EXPECT_EQ(1, decoded.gpio.count);
  EXPECT_EQ(built.gpio.crc16, decoded.gpio.crc16);
  EXPECT_TRUE(decoded.customs.empty());
}

TEST(ImageBuilder, PlatformLayoutsBuildTheWritersImageAndDescribeIt) {
  for (const TImageLayout layout : {ilHat, ilHatPlus}) {
    SCOPED_TRACE(LayoutText(layout));
    const TBuilt b = Build("ACME", "Board", 1, 1, layout);
    const bool gpio = layout == ilHat;
    THatImageWriter w(4096);
    // The lengths are given by hand here: a HAT+ has no GPIO atom, so it ends at 93 - 40 = 53, and
    // its header version is 2.
    w.Crc(TWriterCrc::Arc).Header(gpio ? 2 : 1, gpio ? 93 : 53, gpio ? 1 : 2);
    w.Vendor(0, THatImageWriter::UuidBytes(CanonicalUuidText(Uuid), TWriterUuidOrder::Reversed), 1, 1, "ACME",
             "Board");
    if (gpio) w.Gpio(1, 0, 0, {});
    EXPECT_EQ(w.Image(), b.image);

    const TDecodedImage& d = b.decoded;
    EXPECT_EQ(TLayoutFamily::Platform, d.layout);
    EXPECT_EQ(gpio, d.hasGpioMap);
    EXPECT_EQ(gpio ? 2u : 1u, d.entries.size());
    // ProblemLines returns this one line for an image without problems, not an empty list.
    EXPECT_EQ(std::vector<std::string>{"No problems found"}, ProblemLines(d));
  }
}

TEST(ImageBuilder, NoAtomsBlanksTheWholeImage) {
  TEpromBuffer image(4096, 0);
  // Without atoms not even a header is written, so the old zeros must all be gone.
  LayOutImage(TAtoms{}, FamilyOf(ilClassic), image);
  EXPECT_EQ(4096u, image.size());
  EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t b) { return b == 0xFF; }));
}

TEST(Utf8Prefix, CutsAtACharacterBoundaryWithinTheBudget) {
  const std::string e2 = "\xC3\xA9";                  // é, 2 bytes
  const std::string e3 = "\xE2\x82\xAC";              // €, 3 bytes
  const std::string e4 = "\xF0\x9F\x98\x80";          // 😀, 4 bytes
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct TCase {
    std::string text;
    size_t expectedBytes;
  } cases[] = {
      {"", 0},
      {std::string(255, 'a'), 255},
      {std::string(300, 'a'), 255},
      {times(e2, 150), 254},  // 255 would split the 128th é
      {times(e3, 100), 255},  // 85 whole characters fill the budget exactly
      {times(e4, 64), 252},
      {std::string(254, 'a') + e2, 254},
  };
  for (const TCase& c : cases) {
    const std::string cut = Utf8Prefix(c.text, 255);
    // A character that does not fit goes as a whole: 64 four-byte characters are 256 bytes, one
    // too many, so 63 of them stay, 252 bytes.
    EXPECT_EQ(c.expectedBytes, cut.size()) << c.text.size();
    EXPECT_EQ(c.text.substr(0, cut.size()), cut);
  }
}

TEST(ImageBuilder, LongTextsAreCutNotWrapped) {
  const std::string vendor(300, 'v');
  std::string product;
  for (int i = 0; i < 150; ++i) product += "\xC3\xA9";
  const TBuilt b = Build(vendor, product, 1, 1);
  const TheaVendor& atom = b.decoded.atoms.vendor;
  EXPECT_EQ(255, atom.vslen);
  EXPECT_EQ(254, atom.pslen);
  // 24 is the length with both texts empty; here it comes to 533, so eeplen is 12 + 8 + 533 + 40 =
  // 593.
  EXPECT_EQ(24u + 255 + 254, atom.dlen);
  EXPECT_EQ(12u + 8 + atom.dlen + 40, b.decoded.atoms.header.eeplen);
  const TEpromBuffer& image = b.image;
  EXPECT_EQ(std::string(255, 'v'), std::string(image.begin() + 42, image.begin() + 42 + 255));
  // The vendor text starts at 42, so the product text starts at 42 + 255 = 297.
  EXPECT_EQ(product.substr(0, 254), std::string(image.begin() + 297, image.begin() + 297 + 254));
  // The 8 head bytes less the 2 of the CRC give the + 6.
  EXPECT_EQ(CRC16(image.data() + 12, atom.dlen + 6), GetU16(image, 12 + 6 + atom.dlen));
}
