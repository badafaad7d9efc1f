// The real bus: the Linux i2c-dev character device.
#pragma once

#include "i2c_device.h"

class TLinuxI2cDevice : public TI2cDevice {
 public:
  int Open(const std::string& path) override;
  int BindAddress(int fd, int address) override;
  ssize_t Write(int fd, const uint8_t* data, size_t count) override;
  ssize_t Read(int fd, uint8_t* data, size_t count) override;
  int Close(int fd) override;
};
