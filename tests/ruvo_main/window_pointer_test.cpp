// A person's way in: real pointer clicks through the X server (XTest, by xdotool)
// on the menu bar and its drop-down menu, not handler calls.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "hat_image_writer.h"
#include "header_drawing.h"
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

void RunXdotool(const std::string& arguments) {
  int status = -1;
  Glib::spawn_command_line_sync("xdotool " + arguments, nullptr, nullptr, &status);
  ASSERT_EQ(0, status) << arguments;
}

// Moves the real pointer to x,y of the widget.
void PointAt(Gtk::Widget& widget, int x, int y) {
  Gtk::Widget& top = *widget.get_toplevel();
  int topX = 0, topY = 0, originX = 0, originY = 0;
  widget.translate_coordinates(top, x, y, topX, topY);
  top.get_window()->get_origin(originX, originY);
  RunXdotool("mousemove --sync " + std::to_string(originX + topX) + " " + std::to_string(originY + topY));
}

// Clicks the middle of the widget with the real pointer.
void ClickOn(Gtk::Widget& widget) {
  PointAt(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
  RunXdotool("click 1");
}

// A label with that text at or below widget.
bool HoldsLabel(Gtk::Widget& widget, const std::string& text) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label != nullptr && label->get_text() == text) return true;
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (container == nullptr) return false;
  for (Gtk::Widget* child : container->get_children())
    if (HoldsLabel(*child, text)) return true;
  return false;
}

// A tooltip on show with that text.
bool TooltipShows(const std::string& text) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_mapped() && window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP && HoldsLabel(*window, text))
      return true;
  return false;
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

TEST(WindowPointer, APinOfThePinsPageTellsItsSettingsAndAClickOpensSetGpio) {
  auto chip = TSim24Cxx::For(ec32);
  THatImageWriter image(4096);
  image.Crc(TWriterCrc::Arc).Header(2);
  image.Vendor(0, THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed), 1, 1,
               "ACME", "Sensor");
  std::vector<uint8_t> pins(28, 0);
  pins[17] = 0xC0;  // INPUT, DOWN
  image.Gpio(1, 0, 0, pins).Eeplen();
  chip->Load(0, image.Image());
  TWindowUnderTest w(chip);
  w.Find<Gtk::MenuItem>("miLoad").activate();
  FinishJob(*w.window);
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  pages.set_current_page(pages.page_num(w.Find<Gtk::Widget>("tsPins")));
  LayOut(*w.window);
  auto& header = w.Find<THeaderDrawing>("daPins");
  const Gdk::Rectangle pad = header.PadOf(11);
  const int x = pad.get_x() + pad.get_width() / 2, y = pad.get_y() + pad.get_height() / 2;

  PointAt(header, x - 2, y);
  PointAt(header, x, y);
  EXPECT_TRUE(RunEventsUntil([] {
    return TooltipShows("Pin 11: GPIO 17, INPUT, pull DOWN. Click to set it in Set GPIO.");
  })) << "no tooltip for pin 11";
  RunXdotool("click 1");
  auto& gpio = w.Find<Gtk::ComboBoxText>("cbGpioPin");
  EXPECT_TRUE(RunEventsUntil([&] { return pages.get_current_page() == pages.page_num(w.Find<Gtk::Widget>("tsGPIO")); }))
      << "the GPIO page is not on display";
  EXPECT_EQ(gpio.get_active_text(), "17");
  EXPECT_EQ(w.Find<Gtk::ComboBoxText>("cbGpioPull").get_active_text(), "DOWN");
}
