// A stop asked for 200 ms into an allocation that another station's lock holds
// up: the allocation gives up within 2 s, taking nothing.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "production_registry.h"

inline void ExpectAStopGivesUpAtOnce(TProductionRegistry& registry, TAllocationRequest request) {
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
  });
  request.stopRequested = [&] { return stop.load(); };
  const auto from = std::chrono::steady_clock::now();
  EXPECT_THROW(registry.Allocate(request), TRegistryStopped);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::seconds(2));
}
