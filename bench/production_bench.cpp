// A production station's cycle on a simulated jig, in real time: each board a
// simulated 24C32 at 100 kHz with the datasheets' 5 ms write cycle, an
// operator who takes no time (the board taken off at its verdict, the next put
// on as soon as the run waits for it), the SQLite registry and the CSV log on
// disk. For each board, from its placing to its verdict, beside the chip's own
// work for it (its first transfer after it got its data to its last). Prints
// the medians beside the goal: the cycle at most 1.2 x the chip work + 25 ms.
// Usage: production_bench
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chip_access.h"
#include "chip_job.h"
#include "hat_image_writer.h"
#include "production_run.h"
#include "sim_24cxx.h"
#include "temp_dir.h"

namespace {
constexpr uint32_t BusHertz = 100'000;
constexpr int Boards = 25;
constexpr double GoalFactor = 1.2;
constexpr double GoalExtraMs = 25;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms(std::chrono::microseconds span) { return static_cast<double>(span.count()) / 1000.0; }

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "production_bench: %s\n", what.c_str());
  std::exit(1);
}

// The jig: one board's chip on it at a time, or none (nothing acknowledges).
class TBenchJig : public TI2cDevice {
 public:
  explicit TBenchJig(std::shared_ptr<TClock> clock) : FClock(std::move(clock)) {}

  TSim24Cxx& Place() {
    FBoards.push_back(TSim24Cxx::For(ec32, FClock));
    FBoards.back()->SetBusClock(BusHertz);
    FFd = FBoards.back()->Open(DefaultDevicePath);
    FOn = true;
    return *FBoards.back();
  }
  void Remove() { FOn = false; }
  TSim24Cxx& Last() { return *FBoards.back(); }
  size_t Placed() const { return FBoards.size(); }

  int Open(const std::string&) override { return 3; }
  int BindAddress(int, int address) override {
    FAddress = address;
    return 0;
  }
  ssize_t Write(int, const uint8_t* data, size_t count) override {
    if (!Bound()) return -EREMOTEIO;
    return FBoards.back()->Write(FFd, data, count);
  }
  ssize_t Read(int, uint8_t* data, size_t count) override {
    if (!Bound()) return -EREMOTEIO;
    return FBoards.back()->Read(FFd, data, count);
  }
  int Close(int) override { return 0; }

 private:
  bool Bound() {
    if (!FOn) return false;
    FBoards.back()->BindAddress(FFd, FAddress);
    return true;
  }

  std::shared_ptr<TClock> FClock;
  std::vector<std::shared_ptr<TSim24Cxx>> FBoards;
  int FFd = -1;
  int FAddress = -1;
  bool FOn = false;
};

// The operator: puts the next board on when the run waits for one, takes it
// off at its verdict; and the times of each board.
class TOperator : public TProductionObserver {
 public:
  TOperator(TBenchJig& jig, std::shared_ptr<TClock> clock) : FJig(jig), FClock(std::move(clock)) {}

  void Waiting(bool forPlacement) override {
    if (!forPlacement || FJig.Placed() >= Boards) return;
    FJig.Place();
    FPlacedAt = FClock->Now();
  }
  void Writing(int64_t, const TBoardData&) override { FDataAt = FClock->Now(); }
  void Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts&) override {
    const std::chrono::microseconds verdict = FClock->Now();
    if (!board.Passed()) Fail("board " + std::to_string(number) + " failed: " + board.write.failure.detail);
    // The chip's work for the board: from its first transfer once the board had its data.
    const auto& log = FJig.Last().Log();
    const auto first = std::find_if(log.begin(), log.end(), [&](const TSim24Cxx::TTransfer& t) {
      return t.timeUs >= static_cast<uint64_t>(FDataAt.count());
    });
    if (first == log.end()) Fail("board " + std::to_string(number) + " saw no transfer");
    chipMs.push_back((FJig.Last().LastTransferEndUs() - first->timeUs) / 1000.0);
    cycleMs.push_back(Ms(verdict - FPlacedAt));
    FJig.Remove();
  }

  std::vector<double> cycleMs, chipMs;

 private:
  TBenchJig& FJig;
  std::shared_ptr<TClock> FClock;
  std::chrono::microseconds FPlacedAt{0}, FDataAt{0};
};

// A HAT image: header, vendor atom and GPIO map, 0xFF after them.
TEpromBuffer BoardImage() {
  THatImageWriter w(4096);
  w.Header(2);
  w.Vendor(0, std::vector<uint8_t>(16, 0x11), 1, 1, "ACME", "Board");
  w.Gpio(1, 0, 0, std::vector<uint8_t>(28, 0));
  w.Eeplen();
  return w.Image();
}
}  // namespace

int main() {
  const std::shared_ptr<TClock> clock = SystemClock();
  auto jig = std::make_shared<TBenchJig>(clock);
  TChipAccess chip({DefaultDevicePath, 0x50}, jig, clock);
  TTempDir dir;

  TProductionRequest request;
  request.place = chip.Place();
  request.image = BoardImage();
  request.serialFormat = "ACME-{:06}";
  request.macBlock = "02:12:34:00:00:00/24";
  request.log = dir / "boards.csv";
  request.station = "bench";
  request.count = Boards;
  TProductionSeams seams;
  seams.clock = clock;
  TRunOpening opening = OpenProductionRun(request, seams);
  if (!opening.run) Fail(opening.problem ? opening.problem->detail : opening.failure.detail);

  TOperator op(*jig, clock);
  const std::unique_ptr<TBoardArrival> arrival = JigPresence(chip, clock, request.settle, {});
  const TRunSummary summary = RunBoards(*opening.run, chip, *arrival, op, NoChipJob());
  if (summary.end != TRunEnd::CountReached || summary.counts.passed != Boards)
    Fail("the run ended before its " + std::to_string(Boards) + " boards: " + summary.failure.detail);

  const double cycle = Median(op.cycleMs), work = Median(op.chipMs);
  const double goal = GoalFactor * work + GoalExtraMs;
  std::printf("production cycle at %u kHz (median of %d boards, real time, SQLite registry and CSV log): "
              "%.1f ms from placing to verdict for %.1f ms of chip work, %.2f x; goal <= %.1f x %.1f + %.0f = %.1f ms: "
              "%s\n",
              BusHertz / 1000, Boards, cycle, work, cycle / work, GoalFactor, work, GoalExtraMs, goal,
              cycle <= goal ? "met" : "NOT met");
  return 0;
}
