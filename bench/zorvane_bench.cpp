// Start-up, dump and flash responsiveness of the real window; run under an X
// server (make bench uses Xvfb).
// Usage: zorvane_bench PATH_TO_ZORVANE PATH_TO_BARE_WINDOW
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chip_clock.h"
#include "dialogs.h"
#include "dump_line.h"
#include "dump_view.h"
#include "hat_image_writer.h"
#include "sim_24cxx.h"
#include "start_to_mapped.h"
#include "main_window.h"
#include "widget_count.h"
#include "widget_lookup.h"

namespace {
using TSteady = std::chrono::steady_clock;
constexpr int Runs = 7;
// Start-up times vary more from run to run than the dumps.
constexpr int StartRuns = 21;
// The window mapped at most this many times as late as a bare one with as many widgets.
constexpr double StartGoal = 1.10;

double Ms(TSteady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RunPendingEvents() {
  const auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}

// Says OK, Yes, Flash or Erase to every box, as a person confirming a flash would.
class TAgreeingDialogs : public TDialogs {
 public:
  TMsgButton ShowMessage(const TMessage& message) override {
    for (TMsgButton button : {TMsgButton::OK, TMsgButton::Yes, TMsgButton::Flash, TMsgButton::Erase})
      if (std::find(message.buttons.begin(), message.buttons.end(), button) != message.buttons.end()) return button;
    return TMsgButton::Closed;
  }
  std::optional<std::string> ChooseOpenFile() override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile() override { return std::nullopt; }
  std::optional<TChipPlace> ChooseChipPlace(const TChipPlace&, const std::vector<TI2cBus>&,
                                            const TValueCheck<TChipPlace>&) override {
    return std::nullopt;
  }
  std::optional<TWriteProtectSetting> ChooseWriteProtectLine(const TWriteProtectSetting&,
                                                             const TValueCheck<TWriteProtectSetting>&) override {
    return std::nullopt;
  }
  std::optional<TProductionSettings> ChooseProductionSettings(const TProductionSettings&,
                                                              const TValueCheck<TProductionSettings>&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseLogFile() override { return std::nullopt; }
  std::optional<std::string> ChooseFile(TFileChoice) override { return std::nullopt; }
  void ShowAbout() override {}
};

// How many widgets the bare window has, as it says itself.
int BareWidgets(const char* program) {
  std::string out;
  int status = 0;
  Glib::spawn_command_line_sync(std::string(program) + " --count", &out, nullptr, &status);
  return status == 0 ? std::atoi(out.c_str()) : -1;
}

// The longest time the main loop went without running a 1 ms timer, from now on.
class TEventGapWatch {
 public:
  TEventGapWatch()
      : FLast(TSteady::now()), FTicks(Glib::signal_timeout().connect(
                                   [this] {
                                     const auto now = TSteady::now();
                                     FLongest = std::max(FLongest, Ms(now - FLast));
                                     FLast = now;
                                     return true;
                                   },
                                   1)) {}
  ~TEventGapWatch() { FTicks.disconnect(); }
  // Counts the time since the last tick too.
  double LongestMs() const { return std::max(FLongest, Ms(TSteady::now() - FLast)); }

 private:
  TSteady::time_point FLast;
  double FLongest = 0;
  sigc::connection FTicks;
};

// How many widgets the window has once every page is built: the GPIO, Custom and
// Atoms pages come when an image first needs them, here a chip's image that has
// them all, loaded through the menu.
int WidgetsWithEveryPage() {
  auto chip = TSim24Cxx::For(ec32);
  THatImageWriter image(4096);
  image.Header(3).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {}).Atom(4, 2, {1}).Eeplen();
  chip->Load(0, image.Image());
  TWindowSeams seams;
  seams.makeCtlr = [&](TEpromCapacity capacity, const TChipPlace& place) {
    return std::make_unique<THat_eeprom_ctlr>(capacity, place, chip, chip->Clock());
  };
  seams.makeDialogs = [](Gtk::Window&) { return std::unique_ptr<TDialogs>(std::make_unique<TAgreeingDialogs>()); };
  const std::unique_ptr<TfHatEeprom> window = TfHatEeprom::Create(seams);
  window->show();
  dynamic_cast<Gtk::MenuItem&>(*FindWidget(*window, "miLoad")).activate();
  while (window->JobRunning()) Glib::MainContext::get_default()->iteration(true);
  RunPendingEvents();
  return CountWidgets(*window);
}

struct TFlashFigures {
  double ms;
  double longestGapMs;
};

// Flash Eeprom through the window's menu, a 32 KiB image of random bytes onto a
// blank 24C256 with a 5 ms write cycle in real time, the window's events timed meanwhile.
TFlashFigures MeasureFlash() {
  const auto clock = SystemClock();
  auto chip = TSim24Cxx::For(ec256, clock);
  std::mt19937 random(7);
  for (uint8_t& byte : chip->Memory()) byte = static_cast<uint8_t>(random());
  THat_eeprom_ctlr* ctlr = nullptr;
  TWindowSeams seams;
  seams.makeCtlr = [&](TEpromCapacity capacity, const TChipPlace& place) {
    auto made = std::make_unique<THat_eeprom_ctlr>(capacity, place, chip, clock);
    ctlr = made.get();
    return made;
  };
  seams.makeDialogs = [](Gtk::Window&) { return std::unique_ptr<TDialogs>(std::make_unique<TAgreeingDialogs>()); };
  const std::unique_ptr<TfHatEeprom> made = TfHatEeprom::Create(seams);
  TfHatEeprom& window = *made;
  window.show();
  ctlr->SetCapacity(ec256);
  ctlr->ReadEeprom();  // the image to write
  chip->Fill(0xFF);

  const TEventGapWatch gaps;
  const auto start = TSteady::now();
  dynamic_cast<Gtk::MenuItem&>(*FindWidget(window, "miFlash")).activate();
  while (window.JobRunning()) Glib::MainContext::get_default()->iteration(true);
  const double ms = Ms(TSteady::now() - start);
  if (chip->Memory() != *ctlr->Buffer()) std::fprintf(stderr, "the flash did not write the image\n");
  return {ms, gaps.LongestMs()};
}

struct TTiming {
  double ms;            // from the call until the memo is laid out
  double longestGapMs;  // longest time without event handling meanwhile
};

// Runs fill on an empty memo and handles events until none are left, timing both.
TTiming Timed(TMemo& memo, const std::function<void()>& fill) {
  memo.get_buffer()->set_text("");
  RunPendingEvents();
  const TEventGapWatch gaps;
  const auto start = TSteady::now();
  fill();
  RunPendingEvents();
  const auto end = TSteady::now();
  return {Ms(end - start), gaps.LongestMs()};
}

struct TFigures {
  TTiming batched, rowByRow, single;
};

TTiming MedianOf(const std::vector<TTiming>& runs) {
  std::vector<double> ms, gaps;
  for (const TTiming& run : runs) {
    ms.push_back(run.ms);
    gaps.push_back(run.longestGapMs);
  }
  return {Median(ms), *std::max_element(gaps.begin(), gaps.end())};
}

// The window's dump, the dump with events after every row, and the same text inserted in one call.
TFigures MeasureDump(TfHatEeprom& window, TMemo& memo, const std::shared_ptr<const TEpromBuffer>& image) {
  const auto last = static_cast<uint32_t>(image->size() - 1);
  std::string text;
  const TDumpRows rows = DumpRows(0, last);
  for (int64_t row = rows.first; row <= rows.stop; row += 16) {
    if (row != rows.first) text += '\n';
    text += DumpLine(*image, static_cast<uint32_t>(row), rows.from, rows.last);
  }
  std::vector<TTiming> batched, rowByRow, single;
  for (int run = 0; run < Runs; ++run) {
    batched.push_back(Timed(memo, [&] { window.DumpBytes(memo, 0, last); }));
    rowByRow.push_back(Timed(memo, [&] { DumpImage(memo, image, 0, last, std::chrono::milliseconds(0)); }));
    single.push_back(Timed(memo, [&] { memo.get_buffer()->set_text(text); }));
  }
  return {MedianOf(batched), MedianOf(rowByRow), MedianOf(single)};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PATH_TO_ZORVANE PATH_TO_BARE_WINDOW\n", argv[0]);
    return 2;
  }
  // Side by side, alternating, so that a slower moment of the machine hits both.
  std::vector<double> starts, bareStarts;
  for (int run = 0; run < StartRuns; ++run) {
    starts.push_back(StartToMappedMs(argv[1], "Zorvane"));
    bareStarts.push_back(StartToMappedMs(argv[2], "Bare"));
  }

  setenv("NO_AT_BRIDGE", "1", 1);
  // The windows measured here start from the defaults, not from this user's settings.ini.
  char config[] = "/tmp/zorvane-bench-XXXXXX";
  if (mkdtemp(config) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", config, 1);
  auto application = Gtk::Application::create("org.zorvane.Bench", Gio::APPLICATION_NON_UNIQUE);
  application->register_application();
  auto chip = TSim24Cxx::For(ec256);
  for (size_t i = 0; i < chip->Memory().size(); ++i) chip->Memory()[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  THat_eeprom_ctlr* ctlr = nullptr;
  TWindowSeams seams;
  seams.makeCtlr = [&](TEpromCapacity capacity, const TChipPlace& place) {
    auto made = std::make_unique<THat_eeprom_ctlr>(capacity, place, chip, chip->Clock());
    ctlr = made.get();
    return made;
  };
  const std::unique_ptr<TfHatEeprom> made = TfHatEeprom::Create(seams);
  TfHatEeprom& window = *made;
  window.show();
  const auto settle = TSteady::now();
  while (TSteady::now() - settle < std::chrono::milliseconds(300)) Glib::MainContext::get_default()->iteration(false);
  auto& memo = dynamic_cast<TMemo&>(*FindWidget(window, "mDump"));

  const int widgetsAtStart = CountWidgets(window);
  const int widgets = WidgetsWithEveryPage();
  const int bareWidgets = BareWidgets(argv[2]);
  std::vector<std::pair<unsigned, TFigures>> figures;
  for (TEpromCapacity capacity : {ec32, ec256}) {
    ctlr->SetCapacity(capacity);
    ctlr->ReadEeprom();
    figures.emplace_back(CapacityBytes[capacity] / 1024, MeasureDump(window, memo, ctlr->Buffer()));
  }

  const TFlashFigures flash = MeasureFlash();

  std::printf("For comparison, each until the memo is laid out:\n");
  for (const auto& [kib, f] : figures) {
    std::printf("  %2u KiB inserted in one call:          %6.1f ms,          longest event gap %5.1f ms\n", kib,
                f.single.ms, f.single.longestGapMs);
    std::printf("  %2u KiB dumped, events after each row: %6.1f ms = %.2f x, longest event gap %5.1f ms\n", kib,
                f.rowByRow.ms, f.rowByRow.ms / f.single.ms, f.rowByRow.longestGapMs);
  }
  std::printf("Zorvane speed (median of %d runs):\n", Runs);
  std::printf("start-up (median of %d): window mapped %.1f ms after process start, %.2f x a bare gtkmm window, "
              "goal <= %.2f x (%.1f ms; %d widgets there, %d in Zorvane's with every page built, %d at start)\n",
              StartRuns, Median(starts), Median(starts) / Median(bareStarts), StartGoal, Median(bareStarts), bareWidgets,
              widgets, widgetsAtStart);
  for (const auto& [kib, f] : figures) {
    std::printf("dump %2u KiB into mDump: %.1f ms = %.2f x a single insert, longest event gap %.1f ms\n", kib,
                f.batched.ms, f.batched.ms / f.single.ms, f.batched.longestGapMs);
  }
  std::printf("flash 32 KiB onto a 24C256 from the window: %.0f ms, longest event-loop gap %.1f ms\n", flash.ms,
              flash.longestGapMs);
  return 0;
}
