// Stands between the controller and a chip and can hold a transfer back, so that
// a test sees the window while a chip job is under way on its worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "i2c_device.h"

class TGatedDevice : public TI2cDevice {
 public:
  explicit TGatedDevice(std::shared_ptr<TI2cDevice> inner) : FInner(std::move(inner)) {}

  // The transfer (a read or a write) numbered k from now, counting from 0, waits
  // for Release() before it reaches the chip.
  void HoldAt(size_t k);
  // The transfer HoldAt() named is held back now.
  bool Held();
  // Runs the main loop until the transfer HoldAt() named is held back.
  void WaitUntilHeld();
  // Lets the transfer held back go on; a hold named since stays.
  void Release();
  // Lets everything through from now on.
  void LetAllThrough();

  int Open(const std::string& path) override { return FInner->Open(path); }
  int BindAddress(int fd, int address) override { return FInner->BindAddress(fd, address); }
  ssize_t Write(int fd, const uint8_t* data, size_t count) override;
  ssize_t Read(int fd, uint8_t* data, size_t count) override;
  int Close(int fd) override { return FInner->Close(fd); }

 private:
  void Gate();

  std::shared_ptr<TI2cDevice> FInner;
  std::mutex FMutex;
  std::condition_variable FChanged;
  size_t FTransfers = 0;          // transfers that have come to the gate
  size_t FHoldAt = SIZE_MAX;      // number of the transfer to hold
  size_t FHeld = SIZE_MAX;        // number of the transfer held now
  size_t FReleased = SIZE_MAX;    // number of the transfer last let go
};
