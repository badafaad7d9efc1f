// A chip that stores a stop signal, as its handler does, once it has taken a number of page writes.
#pragma once

#include <atomic>
#include <csignal>
#include <memory>

#include "sim_24cxx.h"

class TInterruptingDevice : public TI2cDevice {
 public:
  TInterruptingDevice(std::shared_ptr<TSim24Cxx> chip, std::atomic<int>& stop, int afterPages, int signal = SIGINT)
      : FChip(std::move(chip)), FStop(stop), FAfterPages(afterPages), FSignal(signal) {}
  int Open(const std::string& path) override { return FChip->Open(path); }
  int BindAddress(int fd, int address) override { return FChip->BindAddress(fd, address); }
  ssize_t Write(int fd, const uint8_t* data, size_t count) override {
    const ssize_t result = FChip->Write(fd, data, count);
    if (result > 2 && ++FPages == FAfterPages) FStop = FSignal;
    return result;
  }
  ssize_t Read(int fd, uint8_t* data, size_t count) override { return FChip->Read(fd, data, count); }
  int Close(int fd) override { return FChip->Close(fd); }

 private:
  std::shared_ptr<TSim24Cxx> FChip;
  std::atomic<int>& FStop;
  int FAfterPages;
  int FSignal;
  int FPages = 0;
};
