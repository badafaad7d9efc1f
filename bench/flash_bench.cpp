// Flash speed at the chip's own pace: the simulated chip in real time, with the
// 5 ms write cycle of the datasheets. Prints, last, each flash against its floor.
// Usage: flash_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "chip_clock.h"
#include "hat_eeprom_ctlr.h"
#include "number_text.h"
#include "sim_24cxx.h"

namespace {
using TSteady = std::chrono::steady_clock;
constexpr int Runs = 5;
constexpr double WriteCycleMs = 5.0;

double MsOf(const std::function<void()>& steps) {
  const auto start = TSteady::now();
  steps();
  return std::chrono::duration<double, std::milli>(TSteady::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A controller and a part, both on the system clock.
struct TRealTimeChip {
  explicit TRealTimeChip(TEpromCapacity part)
      : clock(SystemClock()), chip(TSim24Cxx::For(part, clock)), ctlr(part, TChipPlace{}, chip, clock) {}
  // Flashes onto a blank chip and returns the time it took.
  double FlashOntoBlank() {
    chip->Fill(0xFF);
    chip->ClearLog();
    return MsOf([&] { ctlr.FlashEeprom(); });
  }
  bool Failed() const {
    if (ctlr.LastError().empty()) return false;
    std::fprintf(stderr, "flash failed: %s: %s\n", ctlr.LastError().c_str(), ctlr.LastErrorDetail().c_str());
    return true;
  }
  std::shared_ptr<TClock> clock;
  std::shared_ptr<TSim24Cxx> chip;
  THat_eeprom_ctlr ctlr;
};
}  // namespace

int main() {
  // (a) The typical image: header, vendor atom, GPIO atom, the rest blank.
  TRealTimeChip small(ec32);
  small.ctlr.Init();  // the blank chip, so that the image is 0xFF beyond the atoms
  small.ctlr.InitAtoms("ACME", "Board", 1, 1);
  small.ctlr.BuildBuffer();
  const uint32_t contentBytes = small.ctlr.Atoms().header.eeplen;
  std::vector<double> reads, flashes, reflashes;
  uint32_t smallPages = 0;
  for (int run = 0; run < Runs; ++run) {
    TEpromBuffer scratch;
    reads.push_back(MsOf([&] { small.ctlr.ReadArray(0, scratch, 4096); }));
    flashes.push_back(small.FlashOntoBlank());
    if (small.Failed()) return 1;
    smallPages = small.ctlr.LastWriteTally().pages;
    small.chip->ClearLog();
    reflashes.push_back(MsOf([&] { small.ctlr.FlashEeprom(); }));
    if (small.Failed()) return 1;
  }
  const double readMs = Median(reads);
  const double smallFloorMs = smallPages * WriteCycleMs + 2 * readMs;
  const double smallMs = Median(flashes);

  // (b) 32 KiB of random bytes.
  TRealTimeChip large(ec256);
  std::mt19937 random(8);
  for (uint8_t& byte : large.chip->Memory()) byte = static_cast<uint8_t>(random());
  large.ctlr.ReadEeprom();
  const double largeMs = large.FlashOntoBlank();
  if (large.Failed()) return 1;
  const uint32_t largePages = large.ctlr.LastWriteTally().pages;
  large.chip->ClearLog();
  const double largeReflashMs = MsOf([&] { large.ctlr.FlashEeprom(); });
  if (large.Failed()) return 1;
  const double largeFloorMs = 2048 * WriteCycleMs;

  std::printf("Flash speed (simulated chip in real time, %.0f ms write cycle; median of %d runs for the 24C32):\n",
              WriteCycleMs, Runs);
  std::printf("flash %u-byte image onto a blank 24C32: %.1f ms for %u pages; floor %.1f ms (%u x %.0f ms + read "
              "%.2f ms + verify %.2f ms) = %.2f x the floor (goal <= 1.3 x)\n",
              contentBytes, smallMs, smallPages, smallFloorMs, smallPages, WriteCycleMs, readMs, readMs,
              smallMs / smallFloorMs);
  std::printf("re-flash of the unchanged image: %.2f ms\n", Median(reflashes));
  std::printf("flash 32 KiB of random bytes onto a blank 24C256: %.0f ms for %s pages; floor %s x %.0f ms = %.0f "
              "ms = %.2f x the floor (goal <= 1.15 x)\n",
              largeMs, CountText(largePages).c_str(), CountText(2048).c_str(), WriteCycleMs, largeFloorMs,
              largeMs / largeFloorMs);
  std::printf("re-flash of the unchanged 32 KiB: %.2f ms\n", largeReflashMs);
  return 0;
}
