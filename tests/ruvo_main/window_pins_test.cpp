// The Pins page: the GPIO map as the header it is on the board, in step with the
// GPIO page's boxes, read out in words, and a way into Set GPIO.
#include <gtest/gtest.h>

#include <chrono>

#include "hat_image_writer.h"
#include "header_drawing.h"
#include "window_commands_fixture.h"

namespace {
class WindowPins : public WindowCommands {
 protected:
  // A HAT image whose map drives GPIO 4 and reads GPIO 17, with bank 1's GPIO 30 in ALT2.
  void LoadMappedBoard() {
    THatImageWriter image(4096);
    image.Crc(TWriterCrc::Arc).Header(3);
    image.Vendor(0, THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed), 1,
                 1, "ACME", "Sensor");
    std::vector<uint8_t> pins(28, 0);
    pins[4] = 0xA1;   // OUTPUT, UP
    pins[17] = 0xC0;  // INPUT, DOWN
    image.Gpio(1, 0, 0, pins);
    std::vector<uint8_t> bank1(18, 0);
    bank1[2] = 0x86;  // GPIO 30: ALT2, DEFAULT
    image.GpioBank1(2, 0, bank1).Eeplen();
    w.chip->Load(0, image.Image());
    Choose("miLoad");
  }
  THeaderDrawing& ShowPins() {
    auto& pages = w.Find<Gtk::Notebook>("pcDatas");
    pages.set_current_page(pages.page_num(w.Find<Gtk::Widget>("tsPins")));
    LayOut(*w.window);
    return w.Find<THeaderDrawing>("daPins");
  }
  std::string Description() { return w.Find<Gtk::Widget>("daPins").get_accessible()->get_description(); }
};

TEST_F(WindowPins, ShownWithTheGpioPageAndReadOutPinByPin) {
  EXPECT_EQ(FindWidget(*w.window, "daPins"), nullptr) << "built only when first shown";
  LoadMappedBoard();
  ASSERT_TRUE(Messages().empty()) << Messages()[0].text;
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Atoms"}), Tabs());
  ShowPins();
  EXPECT_EQ(Description(),
            "pin 7, GPIO 4: OUTPUT, pull UP; pin 11, GPIO 17: INPUT, pull DOWN; bank 1, GPIO 30: ALT2, pull DEFAULT");
  EXPECT_EQ(w.Find<Gtk::Label>("lBank1Pins").get_text(),
            "Bank 1, GPIO 28–45 (no header pin):\nGPIO 30: ALT2, pull DEFAULT");

  // A box typed into, or set by Set GPIO, is on the picture at once.
  Type("eaGPIO4", "0");
  Type("eaGPIO26", "zz");
  w.Find<Gtk::ComboBoxText>("cbGpioPin").set_active_text("18");
  w.Find<Gtk::ComboBoxText>("cbGpioFunction").set_active_text("ALT5");
  w.Find<Gtk::ComboBoxText>("cbGpioPull").set_active_text("NONE");
  w.Find<Gtk::Button>("bSetGpio").clicked();
  EXPECT_EQ(Description(),
            "pin 11, GPIO 17: INPUT, pull DOWN; pin 12, GPIO 18: ALT5, pull NONE; pin 37, GPIO 26: no byte in its box; "
            "bank 1, GPIO 30: ALT2, pull DEFAULT");

  // Gone with the GPIO page, as after Init atoms, back with it.
  Choose("miInitAtoms");
  EXPECT_EQ((std::vector<std::string>{"Vendor"}), Tabs());
  LoadMappedBoard();
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Atoms"}), Tabs());
}

TEST_F(WindowPins, AClickOnAGpioPinOpensSetGpioForIt) {
  LoadMappedBoard();
  THeaderDrawing& header = ShowPins();
  const auto click = [&](int pin) {
    const Gdk::Rectangle pad = header.PadOf(pin);
    GdkEventButton press{};
    press.type = GDK_BUTTON_PRESS;
    press.window = header.get_window()->gobj();
    press.send_event = TRUE;
    press.x = pad.get_x() + pad.get_width() / 2.0;
    press.y = pad.get_y() + pad.get_height() / 2.0;
    press.button = 1;
    header.event(reinterpret_cast<GdkEvent*>(&press));
    RunPendingEvents();
  };
  const auto combo = [&](const char* name) { return w.Find<Gtk::ComboBoxText>(name).get_active_text(); };

  click(11);
  EXPECT_EQ(PageOnDisplay(), "tsGPIO");
  EXPECT_EQ(combo("cbGpioPin"), "17");
  EXPECT_EQ(combo("cbGpioFunction"), "INPUT");
  EXPECT_EQ(combo("cbGpioPull"), "DOWN");
  Gtk::Widget* focus = w.window->get_focus();
  EXPECT_TRUE(focus != nullptr && focus->is_ancestor(w.Find<Gtk::Widget>("cbGpioFunction")));

  ShowPins();
  click(40);  // free: its settings stay as chosen
  EXPECT_EQ(combo("cbGpioPin"), "21");
  EXPECT_EQ(combo("cbGpioFunction"), "INPUT");

  // Power, ground and the ID EEPROM's pins open nothing.
  for (int pin : {1, 6, 27}) {
    ShowPins();
    click(pin);
    EXPECT_EQ(PageOnDisplay(), "tsPins") << "pin " << pin;
  }
}

TEST_F(WindowPins, TheHeaderGrowsWithTheTextSize) {
  LoadMappedBoard();
  THeaderDrawing& header = ShowPins();
  const auto sized = [&] {
    int width = 0, height = 0;
    header.get_size_request(width, height);
    return std::make_pair(width, height);
  };
  const std::pair<int, int> before = sized();
  const int lastPadBefore = header.PadOf(40).get_y();
  const auto settings = Gtk::Settings::get_default();
  const Glib::ustring font = settings->property_gtk_font_name();
  settings->property_gtk_font_name() = "Sans 20";
  // The new style reaches the widget with the next frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sized() == before && std::chrono::steady_clock::now() < deadline)
    Glib::MainContext::get_default()->iteration(false);
  const std::pair<int, int> after = sized();
  const int lastPadAfter = header.PadOf(40).get_y();
  settings->property_gtk_font_name() = font;
  EXPECT_GT(after.first, before.first * 3 / 2);
  EXPECT_GT(after.second, before.second * 3 / 2);
  EXPECT_GT(lastPadAfter, lastPadBefore * 3 / 2);
}
}  // namespace
