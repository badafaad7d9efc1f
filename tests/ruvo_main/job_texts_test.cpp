// What the window says while a chip job runs and after it.
#include "job_texts.h"

#include <gtest/gtest.h>

TEST(JobTexts, ProgressInWordsAndAFractionThatNeverGoesBack) {
  EXPECT_EQ("Writing 1,024 of 4,096 bytes", ProgressText({TChipPhase::Writing, 1024, 4096}));
  EXPECT_EQ("Verifying 32,768 of 32,768 bytes", ProgressText({TChipPhase::Verifying, 32768, 32768}));
  // Carried across the phases, so the fraction may not drop where one phase gives way to the next.
  double last = 0;
  // Reading ends at 4096 of 4096 and writing begins at 16 of 96. A plain quotient would fall from
  // 1 to about 0.17, so the fraction must depend on the phase too.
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
  // A load's reading spans the whole bar: 2048 / 4096 = 0.5.
  EXPECT_DOUBLE_EQ(0.5, ProgressFraction(TJobKind::Load, {TChipPhase::Reading, 2048, 4096}));
}

TEST(JobTexts, WhatWasWrittenAndWhatIsAsked) {
  // Three pages of 16 bytes make 48, yet 0x0000 to 0x005F spans 96: the range may take in pages
  // that were not written.
  EXPECT_EQ("3 pages written (48 bytes, 0x0000–0x005F), then verified.", DoneDetail({3, 48, 0x0000, 0x005F}));
  EXPECT_EQ("Nothing needed writing: the chip already held these bytes.", DoneDetail({}));
  EXPECT_EQ("Flash Eeprom is running. Stop it after the page in progress and quit?", QuitQuestion(TJobKind::Flash));
  // Unlike the flash question, this one mentions no page to finish.
  EXPECT_EQ("Load Eeprom is running. Stop it and quit?", QuitQuestion(TJobKind::Load));
  EXPECT_EQ("The erase was stopped.", StoppedText(TJobKind::Blank));
}
