// A board's arrival and removal on a jig told from contacts still settling.
#include "chip_tasks.h"
#include "production_run.h"

namespace {
class TJigPresence : public TBoardArrival {
 public:
  TJigPresence(TChipAccess& chip, std::shared_ptr<TClock> clock, std::chrono::milliseconds settle,
               std::function<bool()> stopRequested)
      : FChip(chip), FClock(std::move(clock)), FSettle(settle), FStopRequested(std::move(stopRequested)) {}

  TArrival Await(bool placed, TFailure& failure) override {
    // Since when the chip has answered as wanted, at every probe; negative: not yet.
    std::chrono::microseconds since{-1};
    for (;;) {
      if (FStopRequested && FStopRequested()) return TArrival::Stopped;
      // Watched without a write: a 24C16 arriving would take a two-byte address's low byte as data.
      const TPresence presence = ChipPresence(FChip);
      if (presence.failure.Failed()) {
        failure = presence.failure;
        return TArrival::DeviceFailure;
      }
      const std::chrono::microseconds now = FClock->Now();
      if (presence.answers != placed) {
        since = std::chrono::microseconds{-1};
      } else {
        if (since.count() < 0) since = now;
        if (now - since >= FSettle) return placed ? TArrival::Placed : TArrival::Removed;
      }
      FClock->Sleep(JigProbeInterval);
    }
  }

 private:
  TChipAccess& FChip;
  std::shared_ptr<TClock> FClock;
  std::chrono::milliseconds FSettle;
  std::function<bool()> FStopRequested;
};
}  // namespace

std::unique_ptr<TBoardArrival> JigPresence(TChipAccess& chip, std::shared_ptr<TClock> clock,
                                           std::chrono::milliseconds settle, std::function<bool()> stopRequested) {
  return std::make_unique<TJigPresence>(chip, std::move(clock), settle, std::move(stopRequested));
}
