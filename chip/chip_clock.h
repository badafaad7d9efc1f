// Time as the chip code sees it: the system's by default, a simulated one in tests.
#pragma once

#include <chrono>
#include <memory>

class TClock {
 public:
  virtual ~TClock() = default;
  // Monotonic time since some fixed start.
  virtual std::chrono::microseconds Now() = 0;
  virtual void Sleep(std::chrono::microseconds duration) = 0;
};

// steady_clock and this_thread::sleep_for.
std::shared_ptr<TClock> SystemClock();
