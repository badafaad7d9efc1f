// A person's way in: real pointer clicks through the X server (XTest, by xdotool)
// on the menu bar and its drop-down menu, not handler calls.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "window_harness.h"

namespace {
// Runs window events until the condition holds or a few seconds have passed.
bool RunEventsUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Glib::MainContext::get_default()->iteration(false);
  }
  return true;
}

// Clicks the middle of the widget with the real pointer.
void ClickOn(Gtk::Widget& widget) {
  Gtk::Widget& top = *widget.get_toplevel();
  int x = 0, y = 0, originX = 0, originY = 0;
  widget.translate_coordinates(top, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2, x, y);
  top.get_window()->get_origin(originX, originY);
  const std::string command = "xdotool mousemove --sync " + std::to_string(originX + x) + " " +
                              std::to_string(originY + y) + " click 1";
  int status = -1;
  Glib::spawn_command_line_sync(command, nullptr, nullptr, &status);
  ASSERT_EQ(0, status) << command;
}
}  // namespace

TEST(WindowPointer, LoadEepromChosenWithTheMouse) {
  auto chip = TSim24Cxx::For(ec32);
  chip->Load(0, {'R', '-', 'P', 'i', 1, 0, 0, 0, 12, 0, 0, 0});  // a header without atoms
  TWindowUnderTest w(chip);
  auto& eeprom = w.Find<Gtk::MenuItem>("miEeprom");
  auto& load = w.Find<Gtk::MenuItem>("miLoad");
  auto& mDump = w.Find<Gtk::TextView>("mDump");
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the image has no vendor atom

  ClickOn(eeprom);
  ASSERT_TRUE(RunEventsUntil([&] { return load.get_mapped() && load.get_allocated_width() > 1; }))
      << "the Eeprom menu did not open";
  ClickOn(load);
  ASSERT_TRUE(RunEventsUntil([&] { return MemoLines(mDump).size() == 256; })) << "no dump appeared";

  EXPECT_EQ("0000: 52 2D 50 69 01 00 00 00 0C 00 00 00 FF FF FF FF    R-Pi............", MemoLines(mDump)[0]);
  EXPECT_EQ("R-Pi", w.Find<Gtk::Entry>("eRPi").get_text());
  EXPECT_TRUE(w.Find<Gtk::Widget>("tsHeader").get_visible());
}
