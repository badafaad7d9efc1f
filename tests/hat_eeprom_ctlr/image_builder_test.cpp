/*
 * Checks how the controller keeps three things in step: the decoded atoms, the image in memory and
 * the chip. InitAtoms changes the atoms alone, BuildBuffer writes them into the image, and
 * ParseAtoms reads them back from it. SetCustomData goes further and writes one custom atom's
 * payload and CRC to the image and the chip at once. The simulated chip logs its writes, so the
 * tests can show which bytes were sent and that a refused call sent none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "atom_decoder.h"
#include "crc16.h"
#include "hat_eeprom_ctlr.h"
#include "hat_image_writer.h"
#include "le_bytes.h"
#include "sim_24cxx.h"
#include "uuid_text.h"

namespace {
struct TBuilderTest : ::testing::Test {
  std::shared_ptr<TSim24Cxx> chip = [] {
    auto sim = TSim24Cxx::For(ec32);
    sim->Fill(0);
    return sim;
  }();
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  void SetUp() override { ctlr.Init(); }
  // Looks up the buffer on each call, so it follows the controller if that switches to another
  // array.
  const TEpromBuffer& Image() const { return *ctlr.Buffer(); }
};
}  // namespace

// The bytes are the format's (tests/hat_format); here only that the facade hands them on.
TEST_F(TBuilderTest, BuildAndParseKeepTheImageAndItsAtomsInStep) {
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  ctlr.BuildBuffer();
  // A copy, so that the comparison after ParseAtoms is between the atoms as built and the atoms
  // read back from the image.
  const TAtoms built = ctlr.Atoms();
  EXPECT_EQ(DecodeImage(Image(), TLayoutFamily::Classic).atoms.vendor.crc16, built.vendor.crc16);
  ctlr.ParseAtoms();
  EXPECT_EQ("", ctlr.LastError());
  EXPECT_EQ(built.vendor.uuid, ctlr.Atoms().vendor.uuid);
  EXPECT_EQ(built.header.eeplen, ctlr.Atoms().header.eeplen);
  EXPECT_EQ("ACME", ctlr.Atoms().vendor.vstr);
}

TEST_F(TBuilderTest, EachInitMakesANewUuidAndSoANewCrc) {
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  // Has to be a copy: the second InitAtoms replaces the controller's atoms, and a reference would
  // then show the new vendor twice.
  const TheaVendor first = ctlr.Atoms().vendor;
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  const TheaVendor& second = ctlr.Atoms().vendor;
  EXPECT_NE(first.uuid, second.uuid);
  EXPECT_NE(first.crc16, second.crc16);
  EXPECT_EQ('4', UuidText(second.uuid)[15]);
}

TEST_F(TBuilderTest, InitAtomsLeavesTheImageAndTheLastErrorAlone) {
  // Sets an error first; only then can the test see whether InitAtoms clears it.
  ctlr.LoadHexFile("/nonexistent/board.hex");
  const std::string error = ctlr.LastError();
  ASSERT_NE("", error);
  ctlr.InitAtoms("ACME", "Board", 1, 1);
  EXPECT_EQ(error, ctlr.LastError());
  EXPECT_TRUE(std::all_of(Image().begin(), Image().end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(TBuilderTest, BuildWithoutAtomsBlanksTheWholeImageInPlace) {
  // Holds the array from before the build. The same pointer afterwards, now full of 0xFF, shows
  // that the build wrote in place.
  const std::shared_ptr<const TEpromBuffer> held = ctlr.Buffer();
  ctlr.ResetAtoms();
  ctlr.BuildBuffer();
  EXPECT_EQ(held, ctlr.Buffer());
  EXPECT_TRUE(std::all_of(held->begin(), held->end(), [](uint8_t b) { return b == 0xFF; }));
}

namespace {
// Vendor, GPIO and one custom atom with a 16-byte payload right behind them.
struct TCustomAtomTest : ::testing::Test {
  // Header 12, vendor 41 (8 atom header + 22 fixed fields + 4 + 5 characters + 2 CRC), GPIO 40 (8
  // + 30 + 2): the custom atom starts at 93 = 0x5D and its payload at 101 = 0x65.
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
  std::vector<uint8_t> expected = chip->Memory();
  // Empties the log, so that Writes() lists only what SetCustomData sends.
  chip->ClearLog();

  ctlr.SetCustomData(0, payload.data(), 16);

  EXPECT_EQ("", ctlr.LastError());
  std::copy(payload.begin(), payload.end(), expected.begin() + CustomHeaderAt + 8);
  // The CRC covers the 8-byte atom header and the 16 payload bytes. It is stored right behind
  // them, low byte first.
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
  // The image has one custom atom, so index 1 is the first one out of range. Sizes below and above
  // the stored 16 bytes are both refused; a shorter payload is not padded.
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
    // The atom's own payload is 0x11, so a refused GetCustomData that copied even one byte would
    // leave a trace among the 0xEE. The buffer has the size that is passed, even for 0xFFFF.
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
  ctlr.SetCustomData(0, data, 14);
  EXPECT_EQ(msg::CustomNotInitialized, ctlr.LastError());
}

TEST(CustomAtom, AtomCutOffByASmallerCapacityIsRefused) {
  auto chip = TSim24Cxx::For(ec64);
  THatImageWriter writer(8192);
  // Atom 0 takes 8 + 3000 + 2 bytes, which puts the custom atom at 12 + 3010 = 3022. That fits in
  // the 8192 bytes of the 24C64 but lies beyond the 2048 bytes of the 24C16.
  writer.Header(2).Atom(3, 0, std::vector<uint8_t>(3000, 0)).Atom(4, 1, std::vector<uint8_t>(16, 0x11));
  chip->Load(0, writer.Image());
  THat_eeprom_ctlr ctlr(ec64, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  ASSERT_EQ(1u, ctlr.Atoms().customs.size());
  // Index 0 was valid until here; the smaller size alone makes it refused.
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
  // The CRC is chosen before the atoms are added, so vendor and GPIO carry the ARC variant and
  // mark the image as a platform one.
  writer.Crc(TWriterCrc::Arc).Header(3).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {});
  const uint32_t customAt = writer.Pos();
  writer.Atom(4, 2, std::vector<uint8_t>(4, 0x11)).Eeplen();
  chip->Load(0, writer.Image());
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();

  const std::vector<uint8_t> payload = {1, 2, 3, 4};
  ctlr.SetCustomData(0, payload.data(), 4);

  EXPECT_EQ("", ctlr.LastError());
  // 12 bytes are the 8-byte atom header and the 4 payload bytes; the stored CRC follows at
  // customAt + 12.
  const uint16_t arc = THatImageWriter::CrcOf(TWriterCrc::Arc, chip->Memory().data() + customAt, 12);
  EXPECT_EQ(arc, GetU16(chip->Memory(), customAt + 12));
  EXPECT_EQ(payload, ctlr.Atoms().customs[0].data);
  EXPECT_EQ(arc, ctlr.Atoms().customs[0].crc16);
  // Entry 2 is the custom atom, after vendor and GPIO. Had the update used the other CRC, the atom
  // would be a mismatch within a platform image.
  EXPECT_EQ(TCrcCheck::Arc, ctlr.Decoded().entries.at(2).check);
  EXPECT_TRUE(ctlr.Decoded().problems.empty());
}
