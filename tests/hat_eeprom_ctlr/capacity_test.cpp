/*
 * Checks what a change of chip size does to the controller's in-memory image: a smaller or larger
 * size brings in a new array, while choosing the current size keeps the old one.
 */
#include <gtest/gtest.h>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

TEST(Capacity, ShrinkKeepsTheStartAndGrowingAddsZeros) {
  auto chip = TSim24Cxx::For(ec32);
  chip->Fill(0xA5);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  const auto heldByADump = ctlr.Buffer();

  ctlr.SetCapacity(ec16);
  EXPECT_EQ(ec16, ctlr.Capacity());
  EXPECT_EQ(TEpromBuffer(2048, 0xA5), *ctlr.Buffer());

  ctlr.SetCapacity(ec32);
  // The shrink dropped the upper 2048 bytes, so growing brings them back as 0 and not as the
  // chip's 0xA5.
  TEpromBuffer expected(2048, 0xA5);
  expected.resize(4096, 0);
  EXPECT_EQ(expected, *ctlr.Buffer());
  EXPECT_EQ(TEpromBuffer(4096, 0xA5), *heldByADump) << "the old array is not touched";
}

TEST(Capacity, ChoosingTheCurrentOneKeepsTheArray) {
  auto chip = TSim24Cxx::For(ec32);
  THat_eeprom_ctlr ctlr(ec32, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();
  const auto before = ctlr.Buffer();
  ctlr.SetCapacity(ec32);
  EXPECT_EQ(before, ctlr.Buffer());
}
