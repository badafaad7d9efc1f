// Running the program's event loop: quitting or closing while a dump runs, capacity items.
#include <gtest/gtest.h>

#include <functional>

#include "window_harness.h"
#include "zorvane_app.h"

namespace {
// Looks the window up by type instead of keeping a pointer to it. Only a mapped window counts, so
// null is the answer both before the program has shown its window and after it has gone; the test
// relies on the second case once the loop has ended.
TfHatEeprom* MainWindow() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (auto* main = dynamic_cast<TfHatEeprom*>(window); main != nullptr && main->get_mapped()) return main;
  }
  return nullptr;
}

// Runs the program over a simulated chip; once the window is up, starts a whole-image
// dump and lets endWhileDumping act on the window at the dump's first event handling.
struct TEndDuringDump {
  std::function<void(TfHatEeprom&)> endWhileDumping;
  size_t linesAfterDump = 0;

  int Run(TTestSeams& seams) {
    Glib::signal_timeout().connect_once(
        [this] {
          TfHatEeprom* window = MainWindow();
          ASSERT_NE(window, nullptr);
          auto* mDump = dynamic_cast<TMemo*>(FindWidget(*window, "mDump"));
          // Queued before DumpBytes is called but unable to run until events are handled, so it
          // fires from inside the dump. The high priority puts it ahead of ordinary idle work.
          Glib::signal_idle().connect_once([this, window] { endWhileDumping(*window); }, Glib::PRIORITY_HIGH);
          window->DumpBytes(*mDump, 0, 4095);
          // Reached only when DumpBytes returns. 4096 bytes at 16 to a line make 256 lines; a dump
          // broken off by the quit would leave fewer.
          linesAfterDump = MemoLines(*mDump).size();
        },
        10);
    return RunZorvane(seams.Seams());
  }
};

struct TEndCase {
  const char* what;
  std::function<void(TfHatEeprom&)> end;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TEndCase& c, std::ostream* out) { *out << c.what; }

class EndDuringDump : public testing::TestWithParam<TEndCase> {};

TEST_P(EndDuringDump, LetsTheDumpFinishThenExitsAndClosesTheDevice) {
  TTestSeams seams(TSim24Cxx::For(ec32));
  TEndDuringDump run{GetParam().end};
  EXPECT_EQ(run.Run(seams), 0);
  EXPECT_EQ(run.linesAfterDump, 256u);
  EXPECT_FALSE(seams.chip->IsOpen());
  EXPECT_EQ(MainWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndDuringDump,
    testing::Values(TEndCase{"Quit", [](TfHatEeprom& w) { dynamic_cast<Gtk::MenuItem*>(FindWidget(w, "miQuit"))->activate(); }},
                    TEndCase{"close", [](TfHatEeprom& w) { w.close(); }}));

TEST(WindowMenu, CapacityItemsSetTheCapacityAndCarryTheCheckMark) {
  TWindowUnderTest w;
  // The order goes up and down in size, so each click changes the capacity and the buffer has to
  // shrink as well as grow.
  const std::pair<const char*, TEpromCapacity> items[] = {
      {"miC16", ec16}, {"miC256", ec256}, {"miC64", ec64}, {"miC128", ec128}, {"miC32", ec32}};
  for (const auto& [name, capacity] : items) {
    w.Find<Gtk::MenuItem>(name).activate();
    EXPECT_EQ(w.ctlr->Capacity(), capacity) << name;
    EXPECT_EQ(w.ctlr->Buffer()->size(), CapacityBytes[capacity]);
    for (const char* other : {"miC16", "miC32", "miC64", "miC128", "miC256"}) {
      EXPECT_EQ(w.Find<Gtk::RadioMenuItem>(other).get_active(), other == std::string(name)) << name << " " << other;
    }
  }
  EXPECT_TRUE(w.dialogs->Messages().empty());
}
}  // namespace
