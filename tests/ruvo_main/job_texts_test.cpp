// What the window says while a chip job runs and after it.
#include "job_texts.h"

#include <gtest/gtest.h>

TEST(JobTexts, ProgressInWordsAndAFractionThatNeverGoesBack) {
  EXPECT_EQ("Writing 1,024 of 4,096 bytes", ProgressText({TChipPhase::Writing, 1024, 4096}));
  EXPECT_EQ("Verifying 32,768 of 32,768 bytes", ProgressText({TChipPhase::Verifying, 32768, 32768}));
  // The count starts again in each phase: after 4096 of 4096 read comes 16 of 96 written. Done
  // divided by total would fall from 1.0 to about 0.17, so the fraction has to place each phase in
  // its own stretch of the whole job.
  double last = 0;
  for (const TJobProgress& step : std::initializer_list<TJobProgress>{{TChipPhase::Reading, 0, 4096},
                                                                      {TChipPhase::Reading, 4096, 4096},
                                                                      {TChipPhase::Writing, 16, 96},
                                                                      {TChipPhase::Writing, 96, 96},
                                                                      {TChipPhase::Verifying, 4096, 4096}}) {
    const double fraction = ProgressFraction(TJobKind::Flash, step);
    EXPECT_GE(fraction, last) << ProgressText(step);
    last = fraction;
  }
  EXPECT_DOUBLE_EQ(1.0, last);
  // A load does nothing but read, so its reading phase fills the whole bar: 2048 / 4096 is 0.5.
  EXPECT_DOUBLE_EQ(0.5, ProgressFraction(TJobKind::Load, {TChipPhase::Reading, 2048, 4096}));
}

// The addresses are the first and last ones touched, not a byte count: here 48 bytes are written
// within a range that spans 96.
TEST(JobTexts, WhatWasWrittenAndWhatIsAsked) {
  EXPECT_EQ("3 pages written and verified (48 bytes, 0x0000–0x005F).",
            DoneDetail(TJobKind::Flash, {3, 48, 0x0000, 0x005F}));
  // A result with zero pages picks the sentence that nothing was written, worded per job.
  EXPECT_EQ("The chip already holds the image: nothing was written.", DoneDetail(TJobKind::Flash, {}));
  EXPECT_EQ("The chip is erased: 32 pages set to 0xFF and verified.",
            DoneDetail(TJobKind::Blank, {32, 4096, 0x0000, 0x0FFF}));
  EXPECT_EQ("The chip was blank already: nothing was written.", DoneDetail(TJobKind::Blank, {}));
  // Three pages of 32 bytes are 96, or 0x60, so the last address is 0x005F. A single page below
  // turns both noun and verb to the singular.
  EXPECT_EQ("On /dev/i2c-0 at 0x50, 3 pages of 32 bytes differ, 0x0000–0x005F; the rest of the chip stays as it is.",
            FlashChangeText({"/dev/i2c-0", 0x50}, 32, {3, 96, 0x0000, 0x005F}));
  EXPECT_EQ("On /dev/i2c-1 at 0x51, 1 page of 16 bytes differs, 0x0010–0x001F; the rest of the chip stays as it is.",
            FlashChangeText({"/dev/i2c-1", 0x51}, 16, {1, 16, 0x0010, 0x001F}));
  EXPECT_EQ("Erase the whole 24C32 on /dev/i2c-0 at 0x50?", EraseQuestion(ec32, {"/dev/i2c-0", 0x50}));
  // Only the flash question speaks of the page in progress, since a load writes none.
  EXPECT_EQ("Flash Eeprom is running. Stop it after the page in progress and quit?", QuitQuestion(TJobKind::Flash));
  EXPECT_EQ("Load Eeprom is running. Stop it and quit?", QuitQuestion(TJobKind::Load));
  EXPECT_EQ("The erase was stopped.", StoppedText(TJobKind::Blank));
}
