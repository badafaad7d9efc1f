// Flash and erase: read the chip, write only the pages that differ, verify; stop
// when asked; ask before wrapping around a chip smaller than chosen.
#include <gtest/gtest.h>

#include "chip_rig.h"
#include "recording_job.h"

namespace {
// Differs from a blank chip in the pages at 0x0000, 0x0020, 0x0050, 0x0070 and 0x0100.
std::vector<uint8_t> FivePages() {
  std::vector<uint8_t> image(4096, 0xFF);
  for (uint32_t a : {0x0000u, 0x0021u, 0x005Fu, 0x0070u, 0x0105u}) image[a] = static_cast<uint8_t>(a);
  return image;
}

std::vector<TChipPhase> Phases(const TRecordingJob& job) {
  std::vector<TChipPhase> phases;
  for (const auto& step : job.steps)
    if (phases.empty() || phases.back() != step.phase) phases.push_back(step.phase);
  return phases;
}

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
  image[0x0005] ^= 0xFF;
  std::fill(image.begin() + 0x0100, image.begin() + 0x0120, 0x00);
  image[0x0FFF] ^= 0x01;
  rig.GiveImage(image);
  TRecordingJob job;

  rig.ctlr.FlashEeprom(job);

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(image, rig.chip->Memory());
  EXPECT_EQ((std::vector<uint32_t>{0x0000, 0x0100, 0x0110, 0x0FF0}), rig.PagesWritten());
  const TWriteTally& tally = rig.ctlr.LastWriteTally();
  EXPECT_EQ(4u, tally.pages);
  EXPECT_EQ(64u, tally.bytes);
  EXPECT_EQ(0x0000u, tally.first);
  EXPECT_EQ(0x0FFFu, tally.last);
  EXPECT_EQ(2u * 4096, BytesRead(*rig.chip)) << "one read before, one verify after";
  EXPECT_EQ((std::vector<TChipPhase>{TChipPhase::Reading, TChipPhase::Writing, TChipPhase::Verifying}), Phases(job));
  std::vector<uint32_t> writingDone;
  for (const auto& step : job.steps)
    if (step.phase == TChipPhase::Writing) {
      writingDone.push_back(step.done);
      EXPECT_EQ(64u, step.total);
    }
  EXPECT_EQ((std::vector<uint32_t>{16, 32, 48, 64}), writingDone);
  EXPECT_TRUE(job.questions.empty());
}

TEST(Flash, AnImageTheChipHoldsWritesNothingAndSucceeds) {
  for (TEpromCapacity part : {ec16, ec32, ec256}) {
    TChipRig rig(part);
    const std::vector<uint8_t> image = Counting(CapacityBytes[part]);
    rig.chip->Load(0, image);
    rig.GiveImage(image);

    rig.ctlr.FlashEeprom();

    EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
    EXPECT_TRUE(rig.PagesWritten().empty());
    EXPECT_EQ(0u, rig.ctlr.LastWriteTally().pages);
    EXPECT_EQ(2u * image.size(), BytesRead(*rig.chip)) << "still verified";
  }
}

TEST(Flash, EraseSkipsThePagesAlreadyBlankAndLeavesTheImage) {
  TChipRig rig;
  rig.chip->Load(0, FivePages());
  rig.GiveImage(Counting(4096));

  rig.ctlr.BlankEeprom();

  EXPECT_EQ("", rig.ctlr.LastError()) << rig.ctlr.LastErrorDetail();
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.chip->Memory());
  EXPECT_EQ((std::vector<uint32_t>{0x0000, 0x0020, 0x0050, 0x0070, 0x0100}), rig.PagesWritten());
  EXPECT_EQ(Counting(4096), *rig.ctlr.Buffer());

  rig.chip->ClearLog();
  rig.ctlr.BlankEeprom();
  EXPECT_EQ("", rig.ctlr.LastError());
  EXPECT_TRUE(rig.PagesWritten().empty()) << "a blank chip is not written";
}

TEST(Flash, AStopEndsBetweenPagesAndSaysWhatChanged) {
  struct TCase {
    bool erase;
    TChipPhase phase;
    size_t after;  // progress reports of that phase before the stop
    uint32_t pages;
    const char* detail;
  } cases[] = {
      {false, TChipPhase::Reading, 2, 0, "The flash was stopped. The chip was not changed."},
      {false, TChipPhase::Reading, 16, 0, "The flash was stopped. The chip was not changed."},  // before a page
      {false, TChipPhase::Writing, 1, 1,
       "The flash was stopped. The chip was changed: 1 page (16 bytes) from 0x0000 to 0x000F was written."},
      {false, TChipPhase::Writing, 3, 3,
       "The flash was stopped. The chip was changed: 3 pages (48 bytes) from 0x0000 to 0x005F were written."},
      {false, TChipPhase::Verifying, 1, 5,
       "The flash was stopped. The chip was changed: 5 pages (80 bytes) from 0x0000 to 0x010F were written."},
      {true, TChipPhase::Writing, 2, 2,
       "The erase was stopped. The chip was changed: 2 pages (32 bytes) from 0x0000 to 0x002F were written."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.detail);
    TChipRig rig;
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
  job.StopAfter(TChipPhase::Reading, 3);

  rig.ctlr.ReadEeprom(job);

  EXPECT_EQ(TFailureKind::Cancelled, rig.ctlr.LastFailureKind());
  EXPECT_EQ("The chip read was stopped: the image was not changed.", rig.ctlr.LastErrorDetail());
  EXPECT_EQ(FivePages(), *rig.ctlr.Buffer());
  EXPECT_EQ(3u, rig.chip->Reads().size());
}

TEST(Flash, AChipSmallerThanChosenIsAskedAboutBeforeAnyWrite) {
  TChipRig rig(ec32, ec256);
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
  EXPECT_NE(std::string::npos, rig.ctlr.LastErrorDetail().find(" The chip now holds 32,640 bytes other than it held before."))
      << rig.ctlr.LastErrorDetail();
}
