// Start-up and dump speed of the real window; run under an X server (make bench uses Xvfb).
// Usage: zorvane_bench PATH_TO_ZORVANE
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dump_line.h"
#include "dump_view.h"
#include "sim_24cxx.h"
#include "start_to_mapped.h"
#include "tf_hat_eeprom.h"

namespace {
using TSteady = std::chrono::steady_clock;
constexpr int Runs = 7;

double Ms(TSteady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void RunPendingEvents() {
  const auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}

Gtk::Widget* FindNamed(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) return &root;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = FindNamed(*child, name)) return found;
    }
  }
  return nullptr;
}

struct TTiming {
  double ms;            // from the call until the memo is laid out
  double longestGapMs;  // longest time without event handling meanwhile
};

// Runs fill on an empty memo and handles events until none are left, timing both.
TTiming Timed(TMemo& memo, const std::function<void()>& fill) {
  memo.get_buffer()->set_text("");
  RunPendingEvents();
  auto lastEvent = TSteady::now();
  double longestGap = 0;
  auto ticks = Glib::signal_timeout().connect(
      [&] {
        const auto now = TSteady::now();
        longestGap = std::max(longestGap, Ms(now - lastEvent));
        lastEvent = now;
        return true;
      },
      1);
  const auto start = TSteady::now();
  fill();
  RunPendingEvents();
  const auto end = TSteady::now();
  ticks.disconnect();
  return {Ms(end - start), std::max(longestGap, Ms(end - lastEvent))};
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_ZORVANE\n", argv[0]);
    return 2;
  }
  std::vector<double> starts;
  for (int run = 0; run < Runs; ++run) starts.push_back(StartToMappedMs(argv[1], "Zorvane"));

  setenv("NO_AT_BRIDGE", "1", 1);
  auto application = Gtk::Application::create("org.zorvane.Bench", Gio::APPLICATION_NON_UNIQUE);
  application->register_application();
  auto chip = TSim24Cxx::For(ec256);
  for (size_t i = 0; i < chip->Memory().size(); ++i) chip->Memory()[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  THat_eeprom_ctlr* ctlr = nullptr;
  TWindowSeams seams;
  seams.makeCtlr = [&](TEpromCapacity capacity) {
    auto made = std::make_unique<THat_eeprom_ctlr>(capacity, TChipPlace{}, chip, chip->Clock());
    ctlr = made.get();
    return made;
  };
  TfHatEeprom window(seams);
  window.show();
  const auto settle = TSteady::now();
  while (TSteady::now() - settle < std::chrono::milliseconds(300)) Glib::MainContext::get_default()->iteration(false);
  auto& memo = dynamic_cast<TMemo&>(*FindNamed(window, "mDump"));

  std::vector<std::pair<unsigned, TFigures>> figures;
  for (TEpromCapacity capacity : {ec32, ec256}) {
    ctlr->SetCapacity(capacity);
    ctlr->ReadEeprom();
    figures.emplace_back(CapacityBytes[capacity] / 1024, MeasureDump(window, memo, ctlr->Buffer()));
  }

  std::printf("For comparison, each until the memo is laid out:\n");
  for (const auto& [kib, f] : figures) {
    std::printf("  %2u KiB inserted in one call:          %6.1f ms,          longest event gap %5.1f ms\n", kib,
                f.single.ms, f.single.longestGapMs);
    std::printf("  %2u KiB dumped, events after each row: %6.1f ms = %.2f x, longest event gap %5.1f ms\n", kib,
                f.rowByRow.ms, f.rowByRow.ms / f.single.ms, f.rowByRow.longestGapMs);
  }
  std::printf("Zorvane speed (median of %d runs):\n", Runs);
  std::printf("start-up: window mapped %.1f ms after process start\n", Median(starts));
  for (const auto& [kib, f] : figures) {
    std::printf("dump %2u KiB into mDump: %.1f ms = %.2f x a single insert, longest event gap %.1f ms\n", kib,
                f.batched.ms, f.batched.ms / f.single.ms, f.batched.longestGapMs);
  }
  return 0;
}
