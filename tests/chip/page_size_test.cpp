// Page writes at each part's own page, or at the smaller one asked for; the
// verify that tells a chip with smaller pages; the 24CM01's two blocks.
#include <gtest/gtest.h>

#include <random>

#include "chip_rig.h"

namespace {
// The generator is seeded, so the same size and seed give the same bytes on each run and a failure
// can be repeated. Each byte is the low eight bits of one draw.
std::vector<uint8_t> Random(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// A part as its datasheet has it, but with pages of pageBytes.
std::shared_ptr<TSim24Cxx> OddPart(TEpromCapacity part, uint32_t pageBytes) {
  // Starts from a copy of the datasheet's values and changes the page size alone, so a failure in
  // a test can only come from the pages.
  TSim24Cxx::TPart odd = TSim24Cxx::Datasheet(part);
  odd.pageBytes = pageBytes;
  return std::make_shared<TSim24Cxx>(odd);
}
}  // namespace

// Fills each part with random bytes and takes the chip's own write log as proof of the page size
// used. A 24C256 at 64 bytes must take 32768 / 64 = 512 page writes, and 4096 when 8 bytes are
// asked for.
TEST(PageSize, AFlashWritesWholePagesOfThePartsSizeOrTheOneAsked) {
  struct TCase {
    TEpromCapacity part;
    TPageSize size;
    uint32_t pageBytes;
  } cases[] = {
      {ec16, psAutomatic, 16},   {ec32, psAutomatic, 32},   {ec64, psAutomatic, 32}, {ec128, psAutomatic, 64},
      {ec256, psAutomatic, 64},  {ec512, psAutomatic, 128}, {ec1024, psAutomatic, 128},
      {ec256, ps8, 8},           {ec256, ps16, 16},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.size));
    TChipRig rig(c.part);
    const std::vector<uint8_t> image = Random(CapacityBytes[c.part], 1);
    rig.GiveImage(image);
    rig.ctlr.SetPageSize(c.size);

    rig.ctlr.FlashEeprom();

    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    EXPECT_EQ(image, rig.chip->Memory());
    EXPECT_EQ(CapacityBytes[c.part] / c.pageBytes, rig.ctlr.LastWriteTally().pages);
    for (const auto& write : rig.chip->Writes()) {
      // Setting the address for a read is a write on the bus too, but one without data, so it
      // tells nothing about pages.
      if (write.data.empty()) continue;
      // ASSERT leaves the test at the first bad write; EXPECT could report thousands of them.
      ASSERT_EQ(c.pageBytes, write.data.size());
      ASSERT_EQ(0u, write.address % c.pageBytes);
    }
  }
}

// The controller sends 64 bytes at a time, but a chip with 8-byte pages wraps after each eighth:
// bytes 56 to 63 overwrite all before them and stay at offsets 0 to 7, while the other 56 places
// keep their old values. That pattern gives the page size away.
TEST(PageSize, AVerifyShowingWritesWrappedInsideAPageNamesTheSmallerPage) {
  for (uint32_t chipPage : {8u, 16u}) {
    SCOPED_TRACE(chipPage);
    auto chip = OddPart(ec256, chipPage);
    THat_eeprom_ctlr ctlr(ec256, TChipPlace{}, chip, chip->Clock());
    std::vector<uint8_t> image(32768, 0xFF);
    const std::vector<uint8_t> content = Random(200, 2);
    std::copy(content.begin(), content.end(), image.begin());
    ctlr.SetImage(image);

    ctlr.FlashEeprom();

    EXPECT_EQ(TFailureKind::VerifyMismatch, ctlr.LastFailureKind());
    const std::string size = std::to_string(chipPage);
    EXPECT_NE(std::string::npos,
              ctlr.LastErrorDetail().find("the chip's pages are " + size + " bytes, not 64. Choose a page size of " +
                                          size + " bytes."))
        << ctlr.LastErrorDetail();
    EXPECT_EQ((std::vector<THint>{THint::ChoosePageSize}), ctlr.LastFailure().hints);
    EXPECT_EQ(chipPage, ctlr.LastFailure().pageBytes);
    EXPECT_EQ(std::string::npos, ctlr.LastErrorDetail().find("write-protected")) << ctlr.LastErrorDetail();

    // The chip still holds what the wrapped writes left, so this flash also shows that the advised
    // size repairs it.
    ctlr.SetPageSize(chipPage == 8 ? ps8 : ps16);
    ctlr.FlashEeprom();
    EXPECT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
    EXPECT_EQ(image, chip->Memory());
  }
}

// A protected chip ends in the same failure kind as one with smaller pages; the detail text has to
// tell the two apart.
TEST(PageSize, AChipThatKeepsNothingIsNotTakenForOneWithSmallerPages) {
  auto chip = TSim24Cxx::For(ec32);
  chip->SetWriteProtect(true);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.SetImage(Random(300, 3));
  ctlr.FlashEeprom();
  EXPECT_EQ(TFailureKind::VerifyMismatch, ctlr.LastFailureKind());
  EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find("write-protected")) << ctlr.LastErrorDetail();
  EXPECT_EQ(std::string::npos, ctlr.LastErrorDetail().find("Page size")) << ctlr.LastErrorDetail();
}

TEST(Part24CM01, ItsUpperHalfIsReachedAtTheNextChipAddress) {
  TChipRig rig(ec1024);
  const std::vector<uint8_t> image = Random(0x20000, 4);
  // Set directly in the chip, so the read is tested without leaning on a flash.
  rig.chip->Memory() = image;

  rig.ctlr.ReadEeprom();

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, *rig.ctlr.Buffer()) << "a sequential read does not run on from 0xFFFF into the upper block";
  // 0x20000 bytes need 17 address bits. Two address bytes carry 16, and the top one goes into the
  // chip address: 0x0FFFF is at 0x50, 0x10000 at 0x51.
  for (const auto& write : rig.chip->Writes())
    EXPECT_EQ(write.address < 0x10000 ? 0x50 : 0x51, write.chipAddress) << write.address;

  // Without the fill the chip would already hold the image, and the comparison below would pass
  // even if nothing were written.
  rig.chip->Fill(0xFF);
  rig.chip->ClearLog();
  rig.ctlr.FlashEeprom();
  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, rig.chip->Memory());
}

// The rig takes the real chip first and the chosen part second. The lower 0x10000 bytes read well
// at 0x50, so the failure comes just where the read moves to 0x51.
TEST(Part24CM01, A24C512ChosenAsOneFailsNamingTheSmallerChip) {
  TChipRig rig(ec512, ec1024);
  rig.ctlr.ReadEeprom();
  EXPECT_EQ(TFailureKind::TransferFailed, rig.ctlr.LastFailureKind());
  EXPECT_NE(std::string::npos,
            rig.ctlr.LastErrorDetail().find(
                "at address 0x10000 from /dev/i2c-0: Remote I/O error. No chip acknowledged at 0x51. A 24CM01 "
                "keeps its upper half at 0x51: the chip may be smaller than the 24CM01 chosen. If it is smaller, "
                "choose its size."))
      << rig.ctlr.LastErrorDetail();
}
