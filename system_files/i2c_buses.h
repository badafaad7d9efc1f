// The I2C buses this machine has: the kernel's adapters and their i2c-dev nodes.
#pragma once

#include <string>
#include <vector>

#include "system_root.h"

struct TI2cBus {
  int number = 0;
  std::string adapterName;  // /sys/bus/i2c/devices/i2c-N/name, empty when unreadable
  bool hasNode = false;     // /dev/i2c-N is there
};

// "/dev/i2c-N", as the system names it.
std::string I2cNodePath(int number);

// Every bus that has an adapter in /sys/bus/i2c/devices or a node in /dev, by number.
std::vector<TI2cBus> I2cBuses(const TSystemRoot& root = {});

// Whether the i2c-dev module is loaded (/sys/module/i2c_dev), which makes the nodes.
bool I2cDevLoaded(const TSystemRoot& root = {});
// The driver bound to that client (/sys/bus/i2c/devices/0-0050/driver), or empty.
std::string BoundI2cDriver(const TSystemRoot& root, int bus, int address);
// N of a path ending in i2c-N ("/dev/i2c-9"), or -1.
int I2cBusNumberOf(const std::string& path);
