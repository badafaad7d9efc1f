// Page writes at each part's own page, or at another one asked for; the verify
// that tells a chip with smaller pages; a page larger than the part is sold
// with written only when confirmed; the 24CM01's two blocks.
#include <gtest/gtest.h>

#include <random>

#include "chip_rig.h"
#include "chip_tasks.h"
#include "option_names.h"
#include "recording_job.h"

namespace {
std::vector<uint8_t> Random(size_t size, unsigned seed) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// A part as its datasheet has it, but with pages of pageBytes.
std::shared_ptr<TSim24Cxx> OddPart(TEpromCapacity part, uint32_t pageBytes) {
  // Only the simulated chip learns of the odd page. The controller still derives its page from the
  // capacity, which is how the tests below set up a mismatch.
  TSim24Cxx::TPart odd = TSim24Cxx::Datasheet(part);
  odd.pageBytes = pageBytes;
  return std::make_shared<TSim24Cxx>(odd);
}
}  // namespace

TEST(PageSize, AFlashWritesWholePagesOfThePartsSizeOrTheOneAsked) {
  // The last three rows ask for less than the 64-byte page of the part. Such writes fit inside a
  // chip page and lose nothing; they just take more of them, 4,096 writes of 8 bytes for 32,768
  // bytes.
  struct TCase {
    TEpromCapacity part;
    TPageSize size;
    uint32_t pageBytes;
  } cases[] = {
      {ec16, psAutomatic, 16},   {ec32, psAutomatic, 32},   {ec64, psAutomatic, 32}, {ec128, psAutomatic, 64},
      {ec256, psAutomatic, 64},  {ec512, psAutomatic, 128}, {ec1024, psAutomatic, 128},
      {ec256, ps8, 8},           {ec256, ps16, 16},         {ec256, ps32, 32},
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
    // The chip is blank and no page of the random image is all 0xFF, so none is skipped and the
    // tally is the capacity divided by the page.
    EXPECT_EQ(CapacityBytes[c.part] / c.pageBytes, rig.ctlr.LastWriteTally().pages);
    for (const auto& write : rig.chip->Writes()) {
      // Writes without data set the read address and program nothing. The checks below apply to
      // page writes, where a misaligned start would wrap at the chip's page boundary.
      if (write.data.empty()) continue;
      ASSERT_EQ(c.pageBytes, write.data.size());
      ASSERT_EQ(0u, write.address % c.pageBytes);
    }
  }
}

TEST(PageSize, AVerifyShowingWritesWrappedInsideAPageNamesTheSmallerPage) {
  // A write longer than the chip's page wraps to the start of that page. With 8-byte pages, a
  // 64-byte write at 0 leaves image bytes 56 to 63 in chip bytes 0 to 7, and chip bytes 8 to 63
  // keep what they held. The verify finds the page size from such a pattern.
  const struct {
    TEpromCapacity part;
    uint32_t chipPage;
    TPageSize size;  // the one to choose
  } cases[] = {{ec256, 8, ps8}, {ec256, 16, ps16}, {ec256, 32, ps32}, {ec512, 64, ps64}, {ec1024, 32, ps32}};
  for (const auto& c : cases) {
    const uint32_t chipPage = c.chipPage;
    SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(chipPage));
    auto chip = OddPart(c.part, chipPage);
    THat_eeprom_ctlr ctlr(c.part, TChipPlace{}, chip, chip->Clock());
    std::vector<uint8_t> image(CapacityBytes[c.part], 0xFF);
    // Random content makes the wrapped bytes recognisable; in the 0xFF bytes after the first 600 a
    // wrap changes nothing and leaves no trace.
    const std::vector<uint8_t> content = Random(600, 2);
    std::copy(content.begin(), content.end(), image.begin());
    ctlr.SetImage(image);

    ctlr.FlashEeprom();

    EXPECT_EQ(TFailureKind::VerifyMismatch, ctlr.LastFailureKind());
    const std::string size = std::to_string(chipPage);
    EXPECT_NE(std::string::npos,
              ctlr.LastErrorDetail().find("the chip's pages are " + size + " bytes, not " +
                                          std::to_string(PageBytes(c.part, psAutomatic)) +
                                          ". Choose a page size of " + size + " bytes."))
        << ctlr.LastErrorDetail();
    // One hint and no word of write protection: the chip did take data, so the other explanations
    // for a mismatch are ruled out.
    EXPECT_EQ((std::vector<THint>{THint::ChoosePageSize}), ctlr.LastFailure().hints);
    EXPECT_EQ(chipPage, ctlr.LastFailure().pageBytes);
    EXPECT_EQ(std::string::npos, ctlr.LastErrorDetail().find("write-protected")) << ctlr.LastErrorDetail();

    // The image is still set in the controller, and this second flash at the smaller page also
    // repairs what the wrapped writes left behind.
    ctlr.SetPageSize(c.size);
    ctlr.FlashEeprom();
    EXPECT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
    EXPECT_EQ(image, chip->Memory());
  }
}

// Larger than the part is sold with: asked first, nothing written on a no; the
// 24CM01 comes with 256-byte pages too.
TEST(PageSize, APageLargerThanThePartIsSoldWithIsWrittenOnlyWhenConfirmed) {
  // A question is due when the page asked for exceeds LargestPageBytes of the part: 64 against 32
  // for the 24C32, but not 256 for the 24CM01.
  const struct {
    TEpromCapacity part;
    TPageSize size;
    bool asked;
  } cases[] = {{ec32, ps64, true}, {ec16, ps32, true}, {ec512, ps256, true}, {ec1024, ps256, false},
               {ec32, ps32, false}};
  for (const auto& c : cases) {
    // The cases that are not asked run with a no as well, which must make no difference to them.
    for (const bool yes : {false, true}) {
      const uint32_t pageBytes = PageBytes(c.part, c.size);
      SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(pageBytes) + (yes ? " yes" : " no"));
      // The chip really has the larger page, so a confirmed flash can succeed and the yes branch
      // can expect the full image.
      auto chip = OddPart(c.part, pageBytes);
      TChipAccess access(TChipPlace{}, chip, chip->Clock());
      access.SetCapacity(c.part);
      access.SetPageSize(c.size);
      const std::vector<uint8_t> image = Random(CapacityBytes[c.part], 5);
      TRecordingJob job;
      job.AnswerYes(yes);

      const TWriteOutcome outcome = FlashImage(access, image, job);

      EXPECT_EQ(c.asked ? 1u : 0u, job.questions.size());
      if (c.asked && !yes) {
        EXPECT_EQ(TFailureKind::Declined, outcome.failure.kind);
        EXPECT_EQ("A " + std::string(PartName(c.part)) + " has pages of at most " +
                      std::to_string(LargestPageBytes(c.part)) + " bytes: " + std::to_string(pageBytes) +
                      "-byte page writes would wrap inside its pages.",
                  outcome.failure.detail);
        EXPECT_EQ((std::vector<THint>{THint::ChoosePageSize}), outcome.failure.hints);
        EXPECT_EQ(std::vector<uint8_t>(CapacityBytes[c.part], 0xFF), chip->Memory());
      } else {
        EXPECT_FALSE(outcome.failure.Failed()) << outcome.failure.detail;
        EXPECT_EQ(image, chip->Memory());
      }
    }
  }
}

TEST(PageSize, AChipThatKeepsNothingIsNotTakenForOneWithSmallerPages) {
  auto chip = TSim24Cxx::For(ec32);
  // The writes go through on the bus but change nothing, so the failure shows up in the verify and
  // not as a failed transfer. An unchanged chip has no wrapped bytes to infer a page size from.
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
  // 0x20000 bytes are two blocks of 64 KiB. Random data makes them differ, so a read that rolled
  // over at 0xFFFF and returned the lower block twice would not match.
  const std::vector<uint8_t> image = Random(0x20000, 4);
  rig.chip->Memory() = image;

  rig.ctlr.ReadEeprom();

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, *rig.ctlr.Buffer()) << "a sequential read does not run on from 0xFFFF into the upper block";
  // A read programs nothing, so these are the writes that set the address before reading;
  // addresses from 0x10000 up must go to the second chip address.
  for (const auto& write : rig.chip->Writes())
    EXPECT_EQ(write.address < 0x10000 ? 0x50 : 0x51, write.chipAddress) << write.address;

  // The image just read stays in the controller while the chip is blanked, so the flash has to
  // write both blocks.
  rig.chip->Fill(0xFF);
  rig.chip->ClearLog();
  rig.ctlr.FlashEeprom();
  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, rig.chip->Memory());
}

TEST(Part24CM01, A24C512ChosenAsOneFailsNamingTheSmallerChip) {
  // The part is a 24C512 and the choice a 24CM01. Unlike a 24C32 taken for a 24C256, this does not
  // wrap silently: the lower 64 KiB read normally and the first access at 0x51 finds no chip.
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
