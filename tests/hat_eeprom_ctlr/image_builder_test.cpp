/*
 * Checks how the facade turns atoms into a HAT EEPROM image and how it edits a custom atom inside
 * an image already on a chip. InitAtoms fills the atoms, BuildBuffer turns them into bytes, and
 * Decoded() or ParseAtoms gives the way back. The expected bytes are spelled out here or come from
 * THatImageWriter. The custom atom tests load a simulated chip before they call Init, because Init
 * reads and decodes it. Where a test compares before and after, it keeps a copy of the atoms and
 * not a reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "crc16.h"
#include "hat_eeprom_ctlr.h"
#include "hat_image_writer.h"
#include "le_bytes.h"
#include "sim_24cxx.h"
#include "atom_report.h"
#include "utf8_prefix.h"
#include "uuid_text.h"

namespace {
// from + count must not go past the end of the image: the iterators are not checked.
std::vector<uint8_t> Bytes(const TEpromBuffer& image, size_t from, size_t count) {
  return std::vector<uint8_t>(image.begin() + from, image.begin() + from + count);
}

// A 4,096-byte chip full of zeros, taken in by Init before each test. Zeros differ from the 0xFF
// padding of a built image, so a test can tell an untouched image from a built one. chip has to be
// declared before ctlr, since members are initialised in that order and ctlr is built from chip.
struct TBuilderTest : ::testing::Test {
  std::shared_ptr<TSim24Cxx> chip = [] {
    auto sim = TSim24Cxx::For(ec32);
    sim->Fill(0);
    return sim;
  }();
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  void SetUp() override { ctlr.Init(); }
  const TEpromBuffer& Image() const { return *ctlr.Buffer(); }
};
}  // namespace

// The vendor data is 16 bytes of UUID, 2 + 2 of pid and pver, 2 length bytes, 4 + 5 of text and a
// 2-byte CRC: 33, or 0x21. Its 8-byte atom header makes that 41 bytes, the GPIO atom takes 40, and
// with the 12-byte image header eeplen is 93, or 0x5D.
TEST_F(TBuilderTest, AcmeBoardImageHasTheKnownLayoutAndCrcs) {
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  ctlr.BuildBuffer();
  const TAtoms& atoms = ctlr.Atoms();
  EXPECT_EQ(33u, atoms.vendor.dlen);
  EXPECT_EQ(93u, atoms.header.eeplen);
  const TEpromBuffer& image = Image();
  // The last four of these 16 bytes already belong to the vendor atom: type 1 and count 0.
  EXPECT_EQ((std::vector<uint8_t>{0x52, 0x2D, 0x50, 0x69, 0x01, 0x00, 0x02, 0x00, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00,
                                  0x00, 0x00}),
            Bytes(image, 0, 16));

  // Vendor atom, offsets 12..52.
  EXPECT_EQ((std::vector<uint8_t>{0x21, 0, 0, 0}), Bytes(image, 16, 4));
  // InitAtoms makes up the UUID, so its bytes can only be compared with the atom in memory. In
  // this default layout D4 is stored in its own order, after D1 to D3 as integers.
  const TGUID& uuid = atoms.vendor.uuid;
  EXPECT_EQ(uuid.D1, GetU32(image, 20));
  EXPECT_EQ(uuid.D2, GetU16(image, 24));
  EXPECT_EQ(uuid.D3, GetU16(image, 26));
  EXPECT_EQ(std::vector<uint8_t>(uuid.D4.begin(), uuid.D4.end()), Bytes(image, 28, 8));
  EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 0, 4, 5, 'A', 'C', 'M', 'E', 'B', 'o', 'a', 'r', 'd'}), Bytes(image, 36, 15));
  // The CRC covers the atom from its header up to the CRC itself, 8 + 33 - 2 = 39 bytes from
  // offset 12, and so sits at 51.
  EXPECT_EQ(CRC16(image.data() + 12, 39), GetU16(image, 51));
  EXPECT_EQ(atoms.vendor.crc16, GetU16(image, 51));

  // GPIO atom, offsets 53..92.
  std::vector<uint8_t> gpio = {0x02, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00};
  // Zeros up to 38 bytes: 8 of atom header and 30 of map. The dlen of 0x20 counts those 30 and the
  // CRC, which follows low byte first.
  gpio.resize(38, 0);
  gpio.push_back(0xFB);
  gpio.push_back(0x18);
  EXPECT_EQ(gpio, Bytes(image, 53, 40));
  EXPECT_EQ(0x18FB, atoms.gpio.crc16);

  // The chip held zeros, so 0xFF up to the end shows that BuildBuffer also writes what lies behind
  // the atoms.
  EXPECT_TRUE(std::all_of(image.begin() + 93, image.end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(4096u, image.size());
}

TEST_F(TBuilderTest, BuiltImageDecodesToTheAtomsItWasBuiltFrom) {
  ctlr.InitAtoms("Vendor Ltd", "Sensor HAT", 0x1234, 0xABCD);
  ctlr.BuildBuffer();
  // Has to be a copy: ParseAtoms decodes into the atoms the facade holds, and a reference would
  // compare the result with itself.
  const TAtoms built = ctlr.Atoms();
  ctlr.ParseAtoms();
  const TAtoms& decoded = ctlr.Atoms();
  EXPECT_EQ("", ctlr.LastError());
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

// ilHat gives version 1 with a vendor and a GPIO atom, 12 + 41 + 40 = 93 bytes. ilHatPlus gives
// version 2 with the vendor atom alone, 12 + 41 = 53 bytes. Both use the ARC CRC and store the
// UUID bytes reversed.
TEST_F(TBuilderTest, PlatformLayoutsBuildTheWritersImageAndDescribeIt) {
  for (const TImageLayout layout : {ilHat, ilHatPlus}) {
    SCOPED_TRACE(LayoutText(layout));
    ctlr.SetLayout(layout);
    ctlr.InitAtoms("ACME", "Board", 1, 1);
    ctlr.BuildBuffer();
    const bool gpio = layout == ilHat;
    // The writer needs the UUID that InitAtoms has just made, or the two images could not be
    // equal.
    const std::string uuid = CanonicalUuidText(ctlr.Atoms().vendor.uuid);
    THatImageWriter w(4096);
    w.Crc(TWriterCrc::Arc).Header(gpio ? 2 : 1, gpio ? 93 : 53, gpio ? 1 : 2);
    w.Vendor(0, THatImageWriter::UuidBytes(uuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
    if (gpio) w.Gpio(1, 0, 0, {});
    EXPECT_EQ(w.Image(), Image());

    // The description fits the new image right after BuildBuffer, with no call of ParseAtoms in
    // between.
    const TDecodedImage& d = ctlr.Decoded();
    EXPECT_EQ(TLayoutFamily::Platform, d.layout);
    EXPECT_EQ(gpio, d.hasGpioMap);
    EXPECT_EQ(gpio ? 2u : 1u, d.entries.size());
    EXPECT_EQ(std::vector<std::string>{"No problems found"}, ProblemLines(d));
  }
}

TEST_F(TBuilderTest, EachInitMakesANewUuidAndSoANewCrc) {
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  const TheaVendor first = ctlr.Atoms().vendor;
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  const TheaVendor& second = ctlr.Atoms().vendor;
  EXPECT_NE(first.uuid, second.uuid);
  EXPECT_NE(first.crc16, second.crc16);
  // Index 15 is the version digit when one character precedes the UUID: 1 + 8 digits + dash + 4
  // digits + dash. A 4 marks a random UUID.
  EXPECT_EQ('4', UuidText(second.uuid)[15]);
}

TEST_F(TBuilderTest, InitAtomsLeavesTheImageAndTheLastErrorAlone) {
  // A load that must fail, just to leave an error that InitAtoms could wrongly clear.
  ctlr.LoadHexFile("/nonexistent/board.hex");
  const std::string error = ctlr.LastError();
  ASSERT_NE("", error);
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  EXPECT_EQ(error, ctlr.LastError());
  // InitAtoms changes the atoms only; the image keeps the zeros from the chip until BuildBuffer is
  // called.
  EXPECT_TRUE(std::all_of(Image().begin(), Image().end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(TBuilderTest, BuildWithoutAtomsBlanksTheWholeImageInPlace) {
  const std::shared_ptr<const TEpromBuffer> held = ctlr.Buffer();
  ctlr.ResetAtoms();
  ctlr.BuildBuffer();
  // Compares the pointers: BuildBuffer refills the array in place, so whoever holds it sees the
  // new bytes. SetImage, by contrast, puts a new array in place.
  EXPECT_EQ(held, ctlr.Buffer());
  EXPECT_TRUE(std::all_of(held->begin(), held->end(), [](uint8_t b) { return b == 0xFF; }));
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
  // A text and how many of its bytes fit a budget of 255. For example, 64 characters of 4 bytes
  // are 256 bytes, one too many, so a whole character goes and 63 * 4 = 252 remain. With 254
  // letters and one é the é is dropped whole, since half of it would be invalid UTF-8.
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
    EXPECT_EQ(c.expectedBytes, cut.size()) << c.text.size();
    EXPECT_EQ(c.text.substr(0, cut.size()), cut);
  }
}

// Each length has a single byte in the atom, so an uncut 300 would wrap to 44 and the strings
// would be misread. The vendor is cut to 255 bytes, the product to 254, which is 127 whole
// characters.
TEST_F(TBuilderTest, LongTextsAreCutNotWrapped) {
  const std::string vendor(300, 'v');
  std::string product;
  for (int i = 0; i < 150; ++i) product += "\xC3\xA9";
  ctlr.InitAtoms(vendor, product, 1, 1);
  ctlr.BuildBuffer();
  const TheaVendor& atom = ctlr.Atoms().vendor;
  EXPECT_EQ(255, atom.vslen);
  EXPECT_EQ(254, atom.pslen);
  // 24 is the 22 bytes of fixed fields plus the CRC, so dlen is 533 and eeplen 593.
  EXPECT_EQ(24u + 255 + 254, atom.dlen);
  EXPECT_EQ(12u + 8 + atom.dlen + 40, ctlr.Atoms().header.eeplen);
  const TEpromBuffer& image = Image();
  // The vendor string starts at 12 + 8 + 22 = 42, and the product follows it at 42 + 255 = 297.
  EXPECT_EQ(std::string(255, 'v'), std::string(image.begin() + 42, image.begin() + 42 + 255));
  EXPECT_EQ(product.substr(0, 254), std::string(image.begin() + 297, image.begin() + 297 + 254));
  EXPECT_EQ(CRC16(image.data() + 12, atom.dlen + 6), GetU16(image, 12 + 6 + atom.dlen));
}

namespace {
// Vendor, GPIO and one custom atom with a 16-byte payload right behind them.
struct TCustomAtomTest : ::testing::Test {
  // Offset 93: the image header, the vendor atom and the GPIO atom come first. The payload starts
  // 8 bytes later.
  static constexpr uint32_t CustomHeaderAt = 12 + 41 + 40;
  std::shared_ptr<TSim24Cxx> chip = [] {
    auto sim = TSim24Cxx::For(ec32);
    THatImageWriter writer(4096);
    writer.Header(3).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {});
    writer.Atom(4, 2, std::vector<uint8_t>(16, 0x11));
    sim->Load(0, writer.Image());
    return sim;
  }();
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  void SetUp() override { ctlr.Init(); }
  const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
};
}  // namespace

TEST_F(TCustomAtomTest, SetCustomDataWritesPayloadAndCrcToTheChip) {
  ASSERT_EQ(1u, ctlr.Atoms().customs.size());
  ASSERT_EQ(CustomHeaderAt + 8, ctlr.Atoms().customs[0].position);
  // Taken from the chip before the call, so that comparing the whole memory also proves no other
  // byte changed.
  std::vector<uint8_t> expected = chip->Memory();
  // Drops what the log holds from Init, so that it lists only the writes of SetCustomData.
  chip->ClearLog();

  ctlr.SetCustomData(0, payload.data(), 16);

  EXPECT_EQ("", ctlr.LastError());
  std::copy(payload.begin(), payload.end(), expected.begin() + CustomHeaderAt + 8);
  // Covers the 8-byte atom header and the 16 payload bytes. The header itself stays as it is,
  // because the payload must keep its length.
  const uint16_t crc = CRC16(expected.data() + CustomHeaderAt, 24);
  expected[CustomHeaderAt + 24] = crc & 0xFF;
  expected[CustomHeaderAt + 25] = crc >> 8;
  EXPECT_EQ(expected, chip->Memory());
  EXPECT_EQ(expected, *ctlr.Buffer());
  const TheaCustom& custom = ctlr.Atoms().customs[0];
  EXPECT_EQ(payload, custom.data);
  EXPECT_EQ(crc, custom.crc16);
  // Payload and CRC only, 0x65..0x76: one write, inside the 24C32's 32-byte page at 0x60.
  std::vector<std::pair<uint32_t, size_t>> writes;
  for (const auto& write : chip->Writes()) writes.push_back({write.address, write.data.size()});
  EXPECT_EQ((std::vector<std::pair<uint32_t, size_t>>{{0x65, 18}}), writes);

  std::vector<uint8_t> back(16);
  ctlr.GetCustomData(0, back.data(), 16);
  EXPECT_EQ(payload, back);
}

TEST_F(TCustomAtomTest, RefusalsTouchNeitherImageNorChipNorDestination) {
  // The only custom atom has index 0 and 16 bytes of payload. Index 1 is just past the list; sizes
  // 14 and 17 miss on either side.
  struct TCase {
    uint16_t index;
    uint16_t size;
    const char* message;
  } cases[] = {
      {1, 16, msg::CustomNotInitialized},
      {0xFFFF, 16, msg::CustomNotInitialized},
      {0, 14, msg::CustomDataSize},
      {0, 17, msg::CustomDataSize},
      {0, 0xFFFF, msg::CustomDataSize},
  };
  const TEpromBuffer before = *ctlr.Buffer();
  chip->ClearLog();
  for (const TCase& c : cases) {
    // Serves as source for the refused write and as destination for the refused read. The atom
    // holds 0x11, so a stray copy in either direction would show.
    std::vector<uint8_t> data(c.size, 0xEE);
    ctlr.SetCustomData(c.index, data.data(), c.size);
    EXPECT_EQ(c.message, ctlr.LastError()) << c.index << " " << c.size;
    EXPECT_NE("", ctlr.LastErrorDetail());
    ctlr.GetCustomData(c.index, data.data(), c.size);
    EXPECT_EQ(c.message, ctlr.LastError()) << c.index << " " << c.size;
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0xEE; }));
  }
  EXPECT_EQ(before, *ctlr.Buffer());
  EXPECT_TRUE(chip->Writes().empty());
}

TEST(CustomAtom, NoneInTheImageIsRefused) {
  auto chip = TSim24Cxx::For(ec32);  // blank chip
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  uint8_t data[14] = {};
  // Index 0 is already out of range here, because a chip without a header yields no custom atoms.
  ctlr.SetCustomData(0, data, 14);
  EXPECT_EQ(msg::CustomNotInitialized, ctlr.LastError());
}

// The device tree atom takes 8 + 3,000 + 2 bytes from offset 12, so the custom atom starts at
// 3,022. That fits the 8,192 bytes of a 24C64 but lies beyond the 2,048 of a 24C16, and a write
// there must not reach the chip.
TEST(CustomAtom, AtomCutOffByASmallerCapacityIsRefused) {
  auto chip = TSim24Cxx::For(ec64);
  THatImageWriter writer(8192);
  writer.Header(2).Atom(3, 0, std::vector<uint8_t>(3000, 0)).Atom(4, 1, std::vector<uint8_t>(16, 0x11));
  chip->Load(0, writer.Image());
  THat_eeprom_ctlr ctlr(ec64, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  ASSERT_EQ(1u, ctlr.Atoms().customs.size());
  ctlr.SetCapacity(ec16);
  chip->ClearLog();
  uint8_t data[16] = {};
  ctlr.SetCustomData(0, data, 16);
  EXPECT_EQ(msg::CustomNotInitialized, ctlr.LastError());
  EXPECT_TRUE(chip->Writes().empty());
}

TEST(CustomAtom, SetCustomDataKeepsThePlatformCrc) {
  auto chip = TSim24Cxx::For(ec32);
  THatImageWriter writer(4096);
  // Crc comes before the atoms because it applies to those written after it.
  writer.Crc(TWriterCrc::Arc).Header(3).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {});
  const uint32_t customAt = writer.Pos();
  writer.Atom(4, 2, std::vector<uint8_t>(4, 0x11)).Eeplen();
  chip->Load(0, writer.Image());
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();

  const std::vector<uint8_t> payload = {1, 2, 3, 4};
  ctlr.SetCustomData(0, payload.data(), 4);

  EXPECT_EQ("", ctlr.LastError());
  // 12 bytes are the atom header and the 4-byte payload; the new CRC follows them. It has to be
  // ARC like the other two atoms, or the decoder would report a mismatch.
  const uint16_t arc = THatImageWriter::CrcOf(TWriterCrc::Arc, chip->Memory().data() + customAt, 12);
  EXPECT_EQ(arc, GetU16(chip->Memory(), customAt + 12));
  EXPECT_EQ(payload, ctlr.Atoms().customs[0].data);
  EXPECT_EQ(arc, ctlr.Atoms().customs[0].crc16);
  EXPECT_EQ(TCrcCheck::Arc, ctlr.Decoded().entries.at(2).check);
  EXPECT_TRUE(ctlr.Decoded().problems.empty());
}
