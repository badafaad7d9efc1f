// The scanner box's serials handed to the run's thread: the last label
// scanned, a wait that a scan or a stop ends.
#include "scanned_serials.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

TEST(ScannedSerials, TheRunWaitsForAScanAndTakesTheLabelScannedLast) {
  TScannedSerials serials;
  std::atomic<int> awaited{0};
  serials.OnAwaited([&] { ++awaited; });

  serials.Scan("ACME-1");
  serials.Scan("ACME-2");  // scanned again: the label of the board in hand
  EXPECT_EQ(serials.Pending(), "ACME-2");
  EXPECT_EQ(serials.Take(), "ACME-2");
  EXPECT_EQ(awaited, 0) << "nothing to wait for";
  EXPECT_EQ(serials.Pending(), std::nullopt);

  std::future<std::optional<std::string>> taken = std::async(std::launch::async, [&] { return serials.Take(); });
  while (awaited == 0) std::this_thread::yield();
  serials.Scan("ACME-3");
  EXPECT_EQ(taken.get(), "ACME-3");

  // A stop ends the wait, and every one after it.
  taken = std::async(std::launch::async, [&] { return serials.Take(); });
  while (awaited == 1) std::this_thread::yield();
  serials.Stop();
  EXPECT_EQ(taken.get(), std::nullopt);
  serials.Scan("ACME-4");
  EXPECT_EQ(serials.Take(), std::nullopt);
}
