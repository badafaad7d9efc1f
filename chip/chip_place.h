// Where the chip is: the bus device and the chip's 7-bit address.
#pragma once

#include <string>

constexpr const char* DefaultDevicePath = "/dev/i2c-0";
constexpr int DefaultEepromAddress = 0x50;

struct TChipPlace {
  std::string devicePath = DefaultDevicePath;
  int address = DefaultEepromAddress;
};
