// The window as the program starts: pages, help text, menu state, no dialog.
#include <gtest/gtest.h>

#include <cerrno>

#include "window_harness.h"

namespace {
void ExpectStartUpState(TWindowUnderTest& w) {
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  EXPECT_EQ(VisibleTabs(pages), std::vector<std::string>{"Buffer"});
  EXPECT_EQ(pages.get_nth_page(pages.get_current_page())->get_name(), "tsBuffer");
  const std::vector<std::string> help = MemoLines(w.Find<Gtk::TextView>("mDump"));
  ASSERT_EQ(help.size(), 15u);
  EXPECT_EQ(help[0], "Zorvane v 0");
  EXPECT_EQ(help[2], "");
  EXPECT_EQ(help[7], "File >>    Save to file     Save buffer to hex file.         ");
  EXPECT_EQ(help[14], "Settings >> select your eeprom type.");
  EXPECT_TRUE(w.Find<Gtk::RadioMenuItem>("miC32").get_active());
  EXPECT_EQ(w.ctlr->Capacity(), ec32);
  EXPECT_TRUE(w.dialogs->Messages().empty());
}

TEST(WindowStart, ShowsOnlyTheHelpTextWhateverTheChipHolds) {
  auto chip = TSim24Cxx::For(ec32);
  chip->Load(0, {0x52, 0x2D, 0x50, 0x69, 0x01, 0x00, 0x02, 0x00, 0x5D, 0x00, 0x00, 0x00});
  TWindowUnderTest w(chip);
  ExpectStartUpState(w);
  // Nothing would show what a read at start-up found: the first Load reads the chip.
  EXPECT_TRUE(w.chip->Log().empty());
  EXPECT_EQ(w.window->get_title(), "Zorvane");
}

TEST(WindowStart, OpensNormallyWithoutAnI2cDevice) {
  auto chip = TSim24Cxx::For(ec32);
  chip->SetOpenError(ENOENT);
  TWindowUnderTest w(chip);
  ExpectStartUpState(w);
  EXPECT_EQ(w.chip->Opens(), 0);
  EXPECT_TRUE(w.window->get_mapped());
}
}  // namespace
