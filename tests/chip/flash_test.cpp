// Flash and erase: read the chip, write only the pages that differ, verify; stop
// when asked; ask before wrapping around a chip smaller than chosen.
#include <gtest/gtest.h>

#include "chip_rig.h"
#include "chip_tasks.h"
#include "hat_image_writer.h"
#include "recording_job.h"

namespace {
// Differs from a blank 24C32 in its 32-byte pages at 0x0000, 0x0020, 0x0040, 0x0060 and 0x0100.
std::vector<uint8_t> FivePages() {
  // Each marked byte takes the low byte of its own address, so 0x0105 holds 0x05. None of the five
  // values is 0xFF; one that was would leave its page equal to a blank one, and the tests below
  // would count four pages instead of five.
  std::vector<uint8_t> image(4096, 0xFF);
  for (uint32_t a : {0x0000u, 0x0021u, 0x005Fu, 0x0070u, 0x0105u}) image[a] = static_cast<uint8_t>(a);
  return image;
}

// Runs of the same phase collapse to one entry, but a phase that came back later would be listed
// again. Comparing the result with a fixed list therefore checks the order and that no phase
// returns.
std::vector<TChipPhase> Phases(const TRecordingJob& job) {
  std::vector<TChipPhase> phases;
  for (const auto& step : job.steps)
    if (phases.empty() || phases.back() != step.phase) phases.push_back(step.phase);
  return phases;
}

// The sum runs over the whole log, so a test that wants the cost of one operation clears the log
// just before it, directly or through GiveImage.
size_t BytesRead(const TSim24Cxx& chip) {
  size_t bytes = 0;
  for (const auto& read : chip.Reads()) bytes += static_cast<size_t>(read.result);
  return bytes;
}
}  // namespace

TEST(Flash, WritesOnlyThePagesThatDifferThenVerifiesTheWholeChip) {
  TChipRig rig;
  rig.chip->Load(0, Counting(4096));
  std::vector<uint8_t> image = Counting(4096);
  // The three edits cover one byte inside the first page, a full 32-byte page at 0x0100, and the
  // very last byte of the chip, which lies in page 0x0FE0.
  image[0x0005] ^= 0xFF;
  std::fill(image.begin() + 0x0100, image.begin() + 0x0120, 0x00);
  image[0x0FFF] ^= 0x01;
  // GiveImage has to come after the edits and leaves the chip with its old contents, so controller
  // and chip now differ in those three pages and the log starts empty.
  rig.GiveImage(image);
  TRecordingJob job;

  rig.ctlr.FlashEeprom(job);

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, rig.chip->Memory());
  EXPECT_EQ((std::vector<uint32_t>{0x0000, 0x0100, 0x0FE0}), rig.PagesWritten());
  const TWriteTally& tally = rig.ctlr.LastWriteTally();
  EXPECT_EQ(3u, tally.pages);
  // Whole pages are counted even where one byte differs: 3 pages of 32 bytes make 96. The range
  // runs to the end of the last page, 0x0FE0 + 0x1F = 0x0FFF, and spans the untouched pages
  // between.
  EXPECT_EQ(96u, tally.bytes);
  EXPECT_EQ(0x0000u, tally.first);
  EXPECT_EQ(0x0FFFu, tally.last);
  EXPECT_EQ(2u * 4096, BytesRead(*rig.chip)) << "one read before, one verify after";
  EXPECT_EQ((std::vector<TChipPhase>{TChipPhase::Reading, TChipPhase::Writing, TChipPhase::Verifying}), Phases(job));
  std::vector<uint32_t> writingDone;
  // While writing, the total is the 96 bytes that will be written, not the 4,096 of the chip, and
  // done is cumulative, so the last report reaches the total.
  for (const auto& step : job.steps)
    if (step.phase == TChipPhase::Writing) {
      writingDone.push_back(step.done);
      EXPECT_EQ(96u, step.total);
    }
  EXPECT_EQ((std::vector<uint32_t>{32, 64, 96}), writingDone);
  EXPECT_TRUE(job.questions.empty());
}

TEST(Flash, AnImageTheChipHoldsWritesNothingAndIsReadOnce) {
  // A 24C16 takes one address byte and carries the block in its chip address, while the two larger
  // parts take two address bytes, so both ways of addressing are run.
  for (TEpromCapacity part : {ec16, ec32, ec256}) {
    TChipRig rig(part);
    const std::vector<uint8_t> image = Counting(CapacityBytes[part]);
    rig.chip->Load(0, image);
    rig.GiveImage(image);

    rig.ctlr.FlashEeprom();

    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    EXPECT_TRUE(rig.PagesWritten().empty());
    EXPECT_EQ(0u, rig.ctlr.LastWriteTally().pages);
    EXPECT_EQ(image.size(), BytesRead(*rig.chip)) << "the read that found nothing to change is the verify";
  }
}

TEST(Flash, EraseSkipsThePagesAlreadyBlankAndLeavesTheImage) {
  TChipRig rig;
  rig.chip->Load(0, FivePages());
  // The controller's image is deliberately unlike both the chip and a blank chip. An erase that
  // compared with the image instead of 0xFF would write other pages, and one that used the image
  // as its buffer would lose it.
  rig.GiveImage(Counting(4096));

  rig.ctlr.BlankEeprom();

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.chip->Memory());
  EXPECT_EQ((std::vector<uint32_t>{0x0000, 0x0020, 0x0040, 0x0060, 0x0100}), rig.PagesWritten());
  EXPECT_EQ(Counting(4096), *rig.ctlr.Buffer());

  // Without this the log would still list the five pages of the first erase.
  rig.chip->ClearLog();
  rig.ctlr.BlankEeprom();
  EXPECT_EQ("", rig.ctlr.LastError());
  EXPECT_TRUE(rig.PagesWritten().empty()) << "a blank chip is not written";
}

TEST(Flash, AStopEndsBetweenPagesAndSaysWhatChanged) {
  // The detail text counts the pages written but gives their outer range. In the verifying case 5
  // pages are 160 bytes, though 0x0000 to 0x011F spans 288, because pages 0x0080 to 0x00E0 were
  // already right and were skipped.
  struct TCase {
    bool erase;
    TChipPhase phase;
    size_t after;  // progress reports of that phase before the stop
    uint32_t pages;
    const char* detail;
  } cases[] = {
      {false, TChipPhase::Reading, 1, 0, "The flash was stopped. The chip was not changed."},
      {false, TChipPhase::Reading, 4, 0, "The flash was stopped. The chip was not changed."},  // before a page
      {false, TChipPhase::Writing, 1, 1,
       "The flash was stopped. The chip was changed: 1 page (32 bytes) from 0x0000 to 0x001F was written."},
      {false, TChipPhase::Writing, 3, 3,
       "The flash was stopped. The chip was changed: 3 pages (96 bytes) from 0x0000 to 0x005F were written."},
      {false, TChipPhase::Verifying, 1, 5,
       "The flash was stopped. The chip was changed: 5 pages (160 bytes) from 0x0000 to 0x011F were written."},
      {true, TChipPhase::Writing, 2, 2,
       "The erase was stopped. The chip was changed: 2 pages (64 bytes) from 0x0000 to 0x003F were written."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.detail);
    TChipRig rig;
    // A flash starts from a blank chip and an image with five marked pages, an erase from a chip
    // with those same five pages. Both therefore have the same pages to write in the same order,
    // and one table serves them.
    if (c.erase) rig.chip->Load(0, FivePages());
    rig.GiveImage(FivePages());
    TRecordingJob job;
    job.StopAfter(c.phase, c.after);

    c.erase ? rig.ctlr.BlankEeprom(job) : rig.ctlr.FlashEeprom(job);

    EXPECT_EQ(TFailureKind::Cancelled, rig.ctlr.LastFailureKind());
    EXPECT_EQ(c.detail, rig.ctlr.LastErrorDetail());
    EXPECT_EQ(c.pages, rig.ctlr.LastWriteTally().pages);
    EXPECT_EQ(c.pages, rig.PagesWritten().size());
    EXPECT_EQ(c.after, job.Count(c.phase)) << "nothing reported after the stop";
    // A 24Cxx does not acknowledge during its internal write cycle. A successful read as the last
    // log entry shows that the chip answered again before the operation returned, so a stop never
    // leaves a page half programmed.
    if (c.pages > 0) {
      const auto& last = rig.chip->Log().back();
      EXPECT_TRUE(last.kind == TSim24Cxx::TKind::Read && last.result >= 0) << "the page in progress was finished";
    }
  }
}

TEST(Flash, AStoppedReadLeavesTheImage) {
  TChipRig rig;
  rig.GiveImage(FivePages());
  rig.chip->Load(0, Counting(4096));
  TRecordingJob job;
  // The stop comes after three reports with the chip not yet fully read, so an image replaced
  // piece by piece would already show some of the chip's Counting bytes.
  job.StopAfter(TChipPhase::Reading, 3);

  rig.ctlr.ReadEeprom(job);

  EXPECT_EQ(TFailureKind::Cancelled, rig.ctlr.LastFailureKind());
  EXPECT_EQ("The chip read was stopped: the image was not changed.", rig.ctlr.LastErrorDetail());
  EXPECT_EQ(FivePages(), *rig.ctlr.Buffer());
  EXPECT_EQ(3u, rig.chip->Reads().size());
}

TEST(Flash, AChipSmallerThanChosenIsAskedAboutBeforeAnyWrite) {
  // The first argument is the chip that is there, the second the size the controller believes in.
  // A 24C32 ignores the upper address bits, so reading 32,768 bytes returns its 4,096 bytes eight
  // times.
  TChipRig rig(ec32, ec256);
  // Counting has no shorter repeat that could suggest a smaller part: bytes 2,048 apart differ by
  // 8 because of the i >> 8 term.
  rig.chip->Load(0, Counting(4096));
  rig.ctlr.InitAtoms("ACME", "Board", 1, 1);
  rig.ctlr.BuildBuffer();
  const char question[] =
      "The chip's contents repeat every 4,096 bytes: it may be a 24C32, smaller than the 24C256 chosen; flashing "
      "would wrap around and overwrite its start. Flash anyway?";

  TRecordingJob no;
  rig.ctlr.FlashEeprom(no);
  EXPECT_EQ(std::vector<std::string>{question}, no.questions);
  EXPECT_EQ(TFailureKind::Declined, rig.ctlr.LastFailureKind());
  EXPECT_EQ("The flash was not started: the chip may be smaller than the size chosen. The chip was not changed.",
            rig.ctlr.LastErrorDetail());
  // Without a job the question has no one to answer it, and that counts as a no.
  rig.ctlr.FlashEeprom();  // no one to ask
  EXPECT_EQ(TFailureKind::Declined, rig.ctlr.LastFailureKind());
  EXPECT_TRUE(rig.PagesWritten().empty());
  EXPECT_EQ(Counting(4096), rig.chip->Memory());

  TRecordingJob yes;
  yes.AnswerYes(true);
  rig.ctlr.FlashEeprom(yes);
  EXPECT_EQ(TFailureKind::VerifyMismatch, rig.ctlr.LastFailureKind());
  EXPECT_NE(std::string::npos, rig.ctlr.LastErrorDetail().find("write-protected")) << rig.ctlr.LastErrorDetail();
  EXPECT_NE(std::string::npos, rig.ctlr.LastErrorDetail().find("smaller than the 24C256 chosen"))
      << rig.ctlr.LastErrorDetail();
  // The chip has 32-byte pages but gets 64-byte writes, so just the lower half of each 64 bytes is
  // programmed. The last pass over the chip leaves 0xFF there: 2,048 bytes, less 8 that were 0xFF
  // before, make 2,040 changed, and seen eight times through the 32,768-byte range that is 16,320.
  EXPECT_NE(std::string::npos, rig.ctlr.LastErrorDetail().find(" The chip now holds 16,320 bytes other than it held before."))
      << rig.ctlr.LastErrorDetail();
}

namespace {
// A HAT image of 93 bytes (header, vendor and GPIO atoms), 0xFF after them.
std::vector<uint8_t> SmallHat(uint32_t size) {
  THatImageWriter w(size);
  // The sizes add up to 93: 12 for the header, 41 for the vendor atom with its 4 and 5 letter
  // names, 40 for the GPIO atom. Eeplen comes last because it records the length of what has been
  // written.
  w.Header(2).Vendor(0, std::vector<uint8_t>(16, 0x11), 1, 1, "ACME", "Board").Gpio(1, 0, 0, std::vector<uint8_t>(28, 0));
  return w.Eeplen().Image();
}
}  // namespace

TEST(FlashContent, OnlyTheImagesOwnPagesAreReadWrittenAndVerified) {
  struct TCase {
    TEpromCapacity part;
    TPageSize size;
    uint32_t range;  // 93 bytes in whole pages
  } cases[] = {{ec32, psAutomatic, 96}, {ec256, psAutomatic, 128}, {ec256, ps8, 96}, {ec16, psAutomatic, 96}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.size));
    TChipRig rig(c.part);
    const std::vector<uint8_t> rest = Counting(CapacityBytes[c.part]);
    rig.chip->Memory() = rest;  // whatever lies after the image stays
    const std::vector<uint8_t> image = SmallHat(CapacityBytes[c.part]);
    // SetImage gets just the 93 bytes, yet the rest of the last page is expected to be 0xFF. With
    // 64-byte pages, bytes 93 to 127 are overwritten with 0xFF and the chip's own bytes start
    // again at 128.
    rig.ctlr.SetImage(std::vector<uint8_t>(image.begin(), image.begin() + 93));
    rig.ctlr.SetPageSize(c.size);
    EXPECT_EQ(c.range, rig.ctlr.RangeBytes(frContent));

    rig.ctlr.FlashEeprom(NoChipJob(), frContent);

    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    std::vector<uint8_t> expected = rest;
    std::copy(image.begin(), image.begin() + c.range, expected.begin());
    EXPECT_EQ(expected, rig.chip->Memory());
    EXPECT_EQ(2u * c.range, BytesRead(*rig.chip));
    EXPECT_EQ(c.range - 1, rig.ctlr.LastWriteTally().last);

    rig.chip->ClearLog();
    rig.ctlr.FlashEeprom(NoChipJob(), frContent);
    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    EXPECT_TRUE(rig.PagesWritten().empty());
    EXPECT_EQ(c.range, BytesRead(*rig.chip)) << "a re-flash reads the content once";
  }
}

TEST(FlashContent, AnImageWithoutAHeaderOrWithAnEeplenBeyondItIsTheWholeChip) {
  // Byte 8 held 93 as the low byte of the little-endian length. The changed value, 65,537, lies
  // beyond a 4,096-byte chip and cannot bound a range, so the content falls back to the full
  // capacity.
  std::vector<uint8_t> beyond = SmallHat(4096);
  beyond[8] = 0x01;  // eeplen 0x00010001
  beyond[10] = 0x01;
  for (const std::vector<uint8_t>& image : {Counting(4096), beyond}) {
    TChipRig rig;
    rig.ctlr.SetImage(image);
    EXPECT_EQ(4096u, rig.ctlr.RangeBytes(frContent));
  }
}

// Its bytes exactly: what follows in the last page is no part of the image.
TEST(FlashContent, AVerifyOverItReadsAndComparesOnlyTheImagesBytes) {
  TChipRig rig;
  const std::vector<uint8_t> image = SmallHat(4096);
  rig.chip->Memory() = Counting(4096);
  // From byte 93 on the chip holds Counting, 0x8B at 93, where the image has 0xFF. A comparison
  // rounded up to the page would fail here.
  std::copy_n(image.begin(), 93, rig.chip->Memory().begin());

  const TVerifyOutcome verified = VerifyChip(*rig.ctlr.Chip(), image, NoChipJob(), frContent);

  EXPECT_FALSE(verified.failure.Failed()) << verified.failure.detail;
  EXPECT_EQ(93u, BytesRead(*rig.chip));
}
