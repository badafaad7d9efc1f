/*
 * Holds one numbered read or write of a chip job back until the test lets it go. The worker thread
 * passes through Gate() on its way to FInner, while the test thread names the transfer, runs the
 * main loop until it is held and then releases it. Both sides change the counters under FMutex and
 * wake each other through FChanged.
 */
#include "gated_device.h"

#include <glibmm/main.h>

#include <chrono>

// After 5 transfers, HoldAt(2) lets numbers 5 and 6 pass and stops number 7.
void TGatedDevice::HoldAt(size_t k) {
  const std::lock_guard<std::mutex> lock(FMutex);
  FHoldAt = FTransfers + k;
}

bool TGatedDevice::Held() {
  const std::lock_guard<std::mutex> lock(FMutex);
  return FHeld == FHoldAt;
}

void TGatedDevice::WaitUntilHeld() {
  const auto context = Glib::MainContext::get_default();
  std::unique_lock<std::mutex> lock(FMutex);
  while (FHeld != FHoldAt) {
    // Unlocked while handlers run, since Gate() needs the mutex to report the hold.
    lock.unlock();
    while (context->pending()) context->iteration(false);
    lock.lock();
    FChanged.wait_for(lock, std::chrono::milliseconds(1), [this] { return FHeld == FHoldAt; });
  }
  // What the job reported before it was held is on its way to the main loop.
  lock.unlock();
  while (context->pending()) context->iteration(false);
}

void TGatedDevice::Release() {
  const std::lock_guard<std::mutex> lock(FMutex);
  FReleased = FHeld;
  FChanged.notify_all();
}

void TGatedDevice::LetAllThrough() {
  const std::lock_guard<std::mutex> lock(FMutex);
  FHoldAt = SIZE_MAX;
  FReleased = FHeld;
  FChanged.notify_all();
}

void TGatedDevice::Gate() {
  std::unique_lock<std::mutex> lock(FMutex);
  const size_t number = FTransfers++;
  if (number != FHoldAt) return;
  FHeld = number;
  FChanged.notify_all();
  FChanged.wait(lock, [this, number] { return FReleased == number; });
  FHeld = SIZE_MAX;
}

ssize_t TGatedDevice::Write(int fd, const uint8_t* data, size_t count) {
  Gate();
  return FInner->Write(fd, data, count);
}

ssize_t TGatedDevice::Read(int fd, uint8_t* data, size_t count) {
  Gate();
  return FInner->Read(fd, data, count);
}
