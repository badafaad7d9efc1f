/*
 * Supplies real time from the steady clock, so that waits measured with it are not upset when the
 * system's date is changed.
 */
#include "chip_clock.h"

#include <thread>

namespace {
class TSystemClock : public TClock {
 public:
  std::chrono::microseconds Now() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void Sleep(std::chrono::microseconds duration) override { std::this_thread::sleep_for(duration); }
};
}  // namespace

std::shared_ptr<TClock> SystemClock() { return std::make_shared<TSystemClock>(); }
