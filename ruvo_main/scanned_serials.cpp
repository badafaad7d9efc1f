/*
 * Passes one scanned serial at a time from the main thread to the run's thread through a single
 * slot under one mutex.
 */
#include "scanned_serials.h"

void TScannedSerials::Scan(std::string serial) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FPending = std::move(serial);
  }
  FScanned.notify_all();
}

void TScannedSerials::Stop() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStopped = true;
  }
  FScanned.notify_all();
}

std::optional<std::string> TScannedSerials::Pending() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FPending;
}

std::optional<std::string> TScannedSerials::Take() {
  std::unique_lock<std::mutex> lock(FMutex);
  if (!FPending && !FStopped && FAwaited) {
    // Told without the lock: the main thread may scan meanwhile.
    lock.unlock();
    FAwaited();
    lock.lock();
  }
  // The condition is tested before sleeping, so a scan or stop made while the lock was released is
  // not missed.
  FScanned.wait(lock, [this] { return FStopped || FPending; });
  if (FStopped) return std::nullopt;
  std::optional<std::string> serial = std::move(FPending);
  // A moved-from optional still holds a value: without the reset the next Take would return at
  // once.
  FPending.reset();
  return serial;
}
