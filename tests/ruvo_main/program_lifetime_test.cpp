// Running the whole program: quitting or closing while a dump or a flash runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "window_harness.h"
#include "zorvane_app.h"

namespace {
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
          Glib::signal_idle().connect_once([this, window] { endWhileDumping(*window); }, Glib::PRIORITY_HIGH);
          window->DumpBytes(*mDump, 0, 4095);
          linesAfterDump = MemoLines(*mDump).size();
        },
        10);
    return RunZorvane(seams.Seams(), seams.Options());
  }
};

struct TEndCase {
  const char* what;
  std::function<void(TfHatEeprom&)> end;
};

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

// Closing the window while a flash runs, and answering Yes to the question: the page
// in progress is finished, the device closed, and the program ends with status 0.
TEST(CloseDuringFlash, StopsAfterThePageInProgressAndEndsWithStatusZero) {
  TTestSeams seams(TSim24Cxx::For(ec32));
  std::thread release;
  sigc::connection watch;
  Glib::signal_timeout().connect_once(
      [&] {
        TfHatEeprom* window = MainWindow();
        ASSERT_NE(window, nullptr);
        seams.dialogs->AnswerMessage(TMsgButton::Flash);  // the flash confirmation
        seams.dialogs->AnswerMessage(TMsgButton::Yes);  // stop it and quit
        seams.gate->HoldAt(60);
        dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miFlash"))->activate();
        watch = Glib::signal_timeout().connect(
            [&, window] {
              if (!seams.gate->Held()) return true;
              // The page in progress goes on while the question is answered.
              release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                seams.gate->Release();
              });
              window->close();
              return false;
            },
            1);
      },
      10);
  EXPECT_EQ(RunZorvane(seams.Seams(), seams.Options()), 0);
  release.join();
  EXPECT_FALSE(seams.chip->IsOpen());
  EXPECT_EQ(MainWindow(), nullptr);
  const std::vector<uint8_t>& memory = seams.chip->Memory();
  const auto written = std::count(memory.begin(), memory.end(), 0x00);
  EXPECT_GT(written, 0) << "pages before the stop were written";
  EXPECT_LT(written, 4096) << "the flash stopped";
  EXPECT_EQ(written % 16, 0) << "whole pages only";
}

// Changes in no file and on no chip: Quit and the close button ask first; Cancel
// keeps the window, Discard ends the program with status 0.
TEST(QuitOverChanges, AsksAndCancelKeepsTheWindowAndDiscardEnds) {
  TTestSeams seams(TSim24Cxx::For(ec32));
  bool stillThere = false;
  std::vector<TMessage> asked;  // the dialogs go with the window
  Glib::signal_timeout().connect_once(
      [&] {
        TfHatEeprom* window = MainWindow();
        ASSERT_NE(window, nullptr);
        dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miInitAtoms"))->activate();
        dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miValidateAtom"))->activate();
        EXPECT_EQ(0u, window->get_title().find("*")) << window->get_title();
        seams.dialogs->AnswerMessage(TMsgButton::Cancel);
        dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miQuit"))->activate();
        Glib::signal_timeout().connect_once(
            [&, window] {
              stillThere = MainWindow() == window;
              asked = seams.dialogs->Messages();
              seams.dialogs->AnswerMessage(TMsgButton::Discard);
              window->close();
            },
            10);
      },
      10);
  EXPECT_EQ(RunZorvane(seams.Seams(), seams.Options()), 0);
  EXPECT_TRUE(stillThere);
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ("Quit Zorvane and lose the changes?", asked[0].text);
  EXPECT_EQ(TMsgButton::Cancel, asked[0].defaultButton);
  EXPECT_EQ(MainWindow(), nullptr);
}
}  // namespace
