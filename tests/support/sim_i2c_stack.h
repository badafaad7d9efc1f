// Several simulated chips on one bus, as a HAT+ stack puts them: each answers
// at its own addresses, the bus takes the first answer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim_24cxx.h"

class TSimI2cStack : public TI2cDevice {
 public:
  // Each chip placed on the same device path, at its own address.
  explicit TSimI2cStack(std::vector<std::shared_ptr<TSim24Cxx>> chips) : FChips(std::move(chips)) {}

  int Open(const std::string& path) override {
    FFds.clear();
    for (const auto& chip : FChips) {
      const int fd = chip->Open(path);
      if (fd < 0) return fd;
      FFds.push_back(fd);
    }
    return BusFd;
  }
  int BindAddress(int fd, int address) override {
    return Each(fd, [&](TSim24Cxx& chip, int own) { return static_cast<ssize_t>(chip.BindAddress(own, address)); }, true);
  }
  ssize_t Write(int fd, const uint8_t* data, size_t count) override {
    return Each(fd, [&](TSim24Cxx& chip, int own) { return chip.Write(own, data, count); }, false);
  }
  ssize_t Read(int fd, uint8_t* data, size_t count) override {
    return Each(fd, [&](TSim24Cxx& chip, int own) { return chip.Read(own, data, count); }, false);
  }
  int Close(int fd) override {
    return static_cast<int>(Each(fd, [&](TSim24Cxx& chip, int own) { return static_cast<ssize_t>(chip.Close(own)); }, true));
  }

 private:
  static constexpr int BusFd = 3;

  // all: every chip must take it (binding, closing); else the first that answers does.
  template <class TCall>
  ssize_t Each(int fd, TCall call, bool all) {
    if (fd != BusFd || FFds.size() != FChips.size()) return -EBADF;
    ssize_t result = -EREMOTEIO;
    for (size_t i = 0; i < FChips.size(); ++i) {
      result = call(*FChips[i], FFds[i]);
      if (all ? result < 0 : result >= 0) return result;
    }
    return result;
  }

  std::vector<std::shared_ptr<TSim24Cxx>> FChips;
  std::vector<int> FFds;
};
