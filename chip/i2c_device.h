// The few system calls the controller needs to reach the chip, so that a
// simulated chip can stand in for the kernel's i2c-dev driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

class TI2cDevice {
 public:
  virtual ~TI2cDevice() = default;
  // Each returns what the system call returned, with -errno in place of -1.
  virtual int Open(const std::string& path) = 0;  // a descriptor >= 0
  virtual int BindAddress(int fd, int address) = 0;  // 0
  virtual ssize_t Write(int fd, const uint8_t* data, size_t count) = 0;
  virtual ssize_t Read(int fd, uint8_t* data, size_t count) = 0;
  virtual int Close(int fd) = 0;
};
