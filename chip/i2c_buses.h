// The I2C bus devices this machine has.
#pragma once

#include <string>
#include <vector>

// The i2c-N nodes in folder, by bus number: "/dev/i2c-0", "/dev/i2c-1", "/dev/i2c-10".
std::vector<std::string> I2cDeviceNodes(const std::string& folder = "/dev");
