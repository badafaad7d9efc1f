// Flash speed at the bus's own pace: zorvane-cli's jobs on the simulated chip
// with bus time (9 clocks a byte) and the 5 ms write cycle of the datasheets, at
// 100 kHz and 400 kHz side by side, each against its floor; then the content-range
// flashes against writers modelled on the kernel's at24 driver, on the same
// chip. A figure is the chip's work in simulated time, from the device's open to
// its last transfer; beside it, the program's own start (real time, from the
// command's call to the device's open). Prints each figure beside its goal.
// Usage: flash_bench
#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "at24_model.h"
#include "hat_image_writer.h"
#include "hat_types.h"
#include "number_text.h"
#include "option_names.h"
#include "part_sizes.h"
#include "run_cli.h"
#include "sim_24cxx.h"
#include "temp_dir.h"

namespace {
constexpr uint32_t Speeds[] = {100'000, 400'000};
constexpr double WriteCycleUs = 5000;  // the simulated chip's
constexpr double ClocksPerByte = 9;

double WireUs(double bytes, uint32_t hertz) { return bytes * ClocksPerByte * 1e6 / hertz; }

// One read of count bytes from address 0: the address and two word-address bytes, then the address and the data.
double ReadFloorUs(uint32_t count, uint32_t hertz) { return WireUs(3 + 1 + count, hertz); }

uint32_t PageOf(TEpromCapacity part) { return TSim24Cxx::Datasheet(part).pageBytes; }

// The least a flash of image over [0, range) onto a chip holding held can take: the pages that must change at the
// part's page size, each its write cycle and its bytes on the wire; one read to find them and one to verify, or
// only the one when nothing changes.
double FlashFloorUs(TEpromCapacity part, const std::vector<uint8_t>& image, const std::vector<uint8_t>& held,
                    uint32_t range, uint32_t hertz) {
  const uint32_t page = PageOf(part);
  double writeUs = 0;
  for (uint32_t at = 0; at < range; at += page)
    if (!std::equal(image.begin() + at, image.begin() + at + page, held.begin() + at))
      writeUs += WriteCycleUs + WireUs(3 + page, hertz);
  return writeUs == 0 ? ReadFloorUs(range, hertz) : writeUs + 2 * ReadFloorUs(range, hertz);
}

std::vector<uint8_t> Random(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// A HAT image file: header, vendor atom, GPIO atom and, when overlayBytes, a device tree atom.
std::vector<uint8_t> HatFile(uint32_t overlayBytes) {
  THatImageWriter w(4096);
  w.Header(overlayBytes ? 3 : 2);
  w.Vendor(0, std::vector<uint8_t>(16, 0x11), 1, 1, "ACME", overlayBytes ? "Boards" : "Board");
  w.Gpio(1, 0, 0, std::vector<uint8_t>(28, 0));
  if (overlayBytes) {
    std::vector<uint8_t> overlay = Random(overlayBytes, 7);
    std::copy(FdtMagic.begin(), FdtMagic.end(), overlay.begin());
    w.Atom(atDeviceTree, 2, overlay);
  }
  w.Eeplen();
  return w.Written();
}

// What the image file puts on the chip: its bytes, 0xFF after them.
std::vector<uint8_t> OnChip(const std::vector<uint8_t>& file, TEpromCapacity part) {
  std::vector<uint8_t> image(CapacityBytes[part], 0xFF);
  std::copy(file.begin(), file.end(), image.begin());
  return image;
}

uint32_t ContentRange(const std::vector<uint8_t>& file, TEpromCapacity part) {
  const uint32_t page = PageOf(part);
  return (static_cast<uint32_t>(file.size()) + page - 1) / page * page;
}

// Notes the real time of the device's first open.
class TOpenWatch : public TI2cDevice {
 public:
  explicit TOpenWatch(std::shared_ptr<TI2cDevice> inner) : FInner(std::move(inner)) {}
  int Open(const std::string& path) override {
    if (!opened) opened = std::chrono::steady_clock::now();
    return FInner->Open(path);
  }
  int BindAddress(int fd, int address) override { return FInner->BindAddress(fd, address); }
  ssize_t Write(int fd, const uint8_t* data, size_t count) override { return FInner->Write(fd, data, count); }
  ssize_t Read(int fd, uint8_t* data, size_t count) override { return FInner->Read(fd, data, count); }
  int Close(int fd) override { return FInner->Close(fd); }
  std::optional<std::chrono::steady_clock::time_point> opened;

 private:
  std::shared_ptr<TI2cDevice> FInner;
};

struct TTimes {
  double chipMs;
  double startMs;  // real time
};

// A simulated part at hertz holding held, and its chip time since the device's open.
struct TBusChip {
  TBusChip(TEpromCapacity part, uint32_t hertz, const std::vector<uint8_t>& held) : chip(TSim24Cxx::For(part, clock)) {
    chip->SetBusClock(hertz);
    chip->Memory() = held;
  }
  double ChipMs() const { return (chip->LastTransferEndUs() - chip->OpenedAtUs()) / 1000.0; }
  std::shared_ptr<TSimClock> clock = std::make_shared<TSimClock>();
  std::shared_ptr<TSim24Cxx> chip;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "flash_bench: %s\n", what.c_str());
  std::exit(1);
}

// zorvane-cli with args (the file is FILE's place) on the part holding held; the chip must end up holding expected.
TTimes RunZorvane(TEpromCapacity part, uint32_t hertz, const std::vector<uint8_t>& held,
                  const std::vector<uint8_t>& file, std::vector<std::string> args,
                  const std::vector<uint8_t>& expected) {
  TTempDir dir;
  WriteText(dir / "image.eep", std::string(file.begin(), file.end()));
  for (std::string& arg : args)
    if (arg == "FILE") arg = dir / "image.eep";
  TBusChip bus(part, hertz, held);
  auto watch = std::make_shared<TOpenWatch>(bus.chip);
  const std::atomic<int> stop{0};
  std::istringstream in;
  std::ostringstream out, err;
  TCliEnvironment env(watch, bus.clock, in, out, err, stop);
  std::vector<std::string> words = {"zorvane-cli", "--capacity", CapacityName(part)};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const auto called = std::chrono::steady_clock::now();
  if (RunCli(static_cast<int>(words.size()), argv.data(), env) != 0) Fail(words[3] + " failed: " + err.str());
  if (bus.chip->Opens() != 1 || !watch->opened) Fail(words[3] + ": the device was not opened once");
  if (bus.chip->Memory() != expected) Fail(words[3] + ": the chip does not hold what it should");
  return {bus.ChipMs(), std::chrono::duration<double, std::milli>(*watch->opened - called).count()};
}

double RunAt24(TEpromCapacity part, uint32_t hertz, const std::vector<uint8_t>& held,
               const std::vector<uint8_t>& file, uint32_t pageBytes) {
  TBusChip bus(part, hertz, held);
  if (!At24WriteFile(*bus.chip, *bus.clock, TChipPlace{}, file, pageBytes)) Fail("the at24 writer failed");
  return bus.ChipMs();
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, ms >= 1000 ? "%.2f s" : "%.1f ms", ms >= 1000 ? ms / 1000 : ms);
  return text;
}

// One job's figure at one speed, against what it is measured by.
struct TCell {
  double ms, againstMs, startMs;
  bool met;
  std::string Text(const char* against, bool faster) const {
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, faster ? "%.1fx faster" : "%.2fx", faster ? againstMs / ms : ms / againstMs);
    return Ms(ms) + " / " + against + " " + Ms(againstMs) + " = " + ratio + (met ? "" : " MISSED") +
           " (start " + Ms(startMs) + ")";
  }
};

void PrintRow(const char* job, const char* against, bool faster, const TCell (&cells)[2], const char* goal) {
  std::printf("%-68s | %-62s | %-62s | %s\n", job, cells[0].Text(against, faster).c_str(),
              cells[1].Text(against, faster).c_str(), goal);
}
}  // namespace

int main() {
  const std::vector<uint8_t> blank32(4096, 0xFF), blank256(32768, 0xFF);
  const std::vector<uint8_t> small = HatFile(0), large = HatFile(2048);
  const std::vector<uint8_t> random32k = Random(32768, 8), held4k = Random(4096, 9);
  const uint32_t smallRange = ContentRange(small, ec32), largeRange = ContentRange(large, ec32);
  const std::string smallJob = CountText(small.size()) + "-byte image onto a blank 24C32";
  const std::string largeJob = CountText(large.size()) + "-byte image (2 KiB overlay) onto a blank 24C32";
  const std::vector<std::string> flashChip = {"flash", "--yes", "--force", "--range", "chip", "FILE"};
  const std::vector<std::string> flashContent = {"flash", "--yes", "--force", "--range", "content", "FILE"};

  struct TRow {
    std::string job;
    const char* against;
    bool faster;
    const char* goal;
    TCell cells[2];
  };
  std::deque<TRow> rows;  // rows stay where they are as more are added
  const auto add = [&](const std::string& job, const char* against, bool faster, const char* goal) -> TRow& {
    rows.push_back({job, against, faster, goal, {}});
    return rows.back();
  };
  TRow& read = add("read a 4 KiB 24C32", "floor", false, "<= 1.05x");
  TRow& smallChip = add(smallJob, "floor", false, "<= 1.05x");
  TRow& largeChip = add(largeJob, "floor", false, "<= 1.05x");
  TRow& randomChip = add("32 KiB random bytes onto a blank 24C256", "floor", false, "<= 1.05x");
  TRow& reflash = add("re-flash of an image the chip already holds", "one read", false, "<= 1.05x");
  TRow& smallContent = add(smallJob + ", --range content", "floor", false, "<= 1.05x");
  TRow& smallVsPages = add(smallJob + ", --range content", "page writer", false, "<= 1.25x");
  TRow& reflashVsPages = add("re-flash of it, --range content", "page writer", true, ">= 3x faster");
  TRow& largeContent = add(largeJob + ", --range content", "floor", false, "<= 1.05x");
  TRow& largeVsBytes = add(largeJob + ", --range content", "byte writer", true, ">= 12x / 20x faster");

  for (size_t s = 0; s < 2; ++s) {
    const uint32_t hz = Speeds[s];
    const auto floorCell = [&](TRow& row, TTimes t, double floorUs, double goal) {
      row.cells[s] = {t.chipMs, floorUs / 1000, t.startMs, t.chipMs <= goal * floorUs / 1000};
    };
    floorCell(read, RunZorvane(ec32, hz, held4k, {}, {"read", "-o", "FILE"}, held4k), ReadFloorUs(4096, hz), 1.05);
    floorCell(smallChip, RunZorvane(ec32, hz, blank32, small, flashChip, OnChip(small, ec32)),
              FlashFloorUs(ec32, OnChip(small, ec32), blank32, 4096, hz), 1.05);
    floorCell(largeChip, RunZorvane(ec32, hz, blank32, large, flashChip, OnChip(large, ec32)),
              FlashFloorUs(ec32, OnChip(large, ec32), blank32, 4096, hz), 1.05);
    floorCell(randomChip, RunZorvane(ec256, hz, blank256, random32k, flashChip, random32k),
              FlashFloorUs(ec256, random32k, blank256, 32768, hz), 1.05);
    floorCell(reflash, RunZorvane(ec32, hz, OnChip(small, ec32), small, flashChip, OnChip(small, ec32)),
              ReadFloorUs(4096, hz), 1.05);

    const TTimes smallTimes = RunZorvane(ec32, hz, blank32, small, flashContent, OnChip(small, ec32));
    floorCell(smallContent, smallTimes, FlashFloorUs(ec32, OnChip(small, ec32), blank32, smallRange, hz), 1.05);
    const double pageWriterMs = RunAt24(ec32, hz, blank32, small, PageOf(ec32));
    smallVsPages.cells[s] = {smallTimes.chipMs, pageWriterMs, smallTimes.startMs,
                             smallTimes.chipMs <= 1.25 * pageWriterMs};
    const TTimes again = RunZorvane(ec32, hz, OnChip(small, ec32), small, flashContent, OnChip(small, ec32));
    const double pageRewriteMs = RunAt24(ec32, hz, OnChip(small, ec32), small, PageOf(ec32));
    reflashVsPages.cells[s] = {again.chipMs, pageRewriteMs, again.startMs, pageRewriteMs >= 3 * again.chipMs};

    const TTimes largeTimes = RunZorvane(ec32, hz, blank32, large, flashContent, OnChip(large, ec32));
    floorCell(largeContent, largeTimes, FlashFloorUs(ec32, OnChip(large, ec32), blank32, largeRange, hz), 1.05);
    const double byteWriterMs = RunAt24(ec32, hz, blank32, large, 1);
    largeVsBytes.cells[s] = {largeTimes.chipMs, byteWriterMs, largeTimes.startMs,
                             byteWriterMs >= (hz == 100'000 ? 12 : 20) * largeTimes.chipMs};
  }

  std::printf("Flash speed: zorvane-cli on the simulated chip, chip time from the device's open to its last transfer "
              "(%.0f ms write cycle, 9 clocks a byte); start: the program's own, in real time, before the open.\n"
              "Floor: the pages that must change at the part's page size x the write cycle, their bytes on the "
              "wire, one read to find them and one to verify (only the read when nothing changes). Page writer and "
              "byte writer: modelled on the at24 driver with and without the part's page size.\n",
              WriteCycleUs / 1000);
  std::printf("%-68s | %-62s | %-62s | %s\n", "job", "100 kHz", "400 kHz", "goal");
  for (const TRow& row : rows) PrintRow(row.job.c_str(), row.against, row.faster, row.cells, row.goal);
  return 0;
}
