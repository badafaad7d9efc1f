// The firmware's boot configuration (config.txt) as far as reaching and
// reading a HAT's EEPROM goes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "system_root.h"

struct TBootConfig {
  std::string path;                 // as the system names it: /boot/firmware/config.txt or /boot/config.txt
  size_t forceEepromReadOff = 0;    // the line of force_eeprom_read=0 (the firmware reads no HAT EEPROM), or 0
  size_t bareDtoverlay = 0;         // the line of a "dtoverlay=" with no name (no overlay from the HAT), or 0
  bool i2cVcOn = false;             // dtparam=i2c_vc=on: bus 0 is the kernel's
};

// The boot partition as the system names it: /boot/firmware, or /boot before it.
std::string BootPartition(const TSystemRoot& root);
// The first config.txt that can be read, or nothing.
std::optional<TBootConfig> ReadBootConfig(const TSystemRoot& root);
