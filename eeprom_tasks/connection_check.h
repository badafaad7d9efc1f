// The way to the chip walked step by step: the I2C buses, i2c-dev, the HAT's
// ID bus, access to its node, a kernel driver on the addresses, which of the
// HAT+ stack's addresses answer, the write-protect line when one is
// configured, and the boot configuration.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "check_lines.h"
#include "chip_clock.h"
#include "i2c_device.h"
#include "system_root.h"
#include "unprotected_write.h"

struct TConnectionRequest {
  TSystemRoot root;             // every file read and node opened is under it
  // The node to open, as --device named it, under root; empty: /dev/i2c-0, or
  // bus 9 when only that is there.
  std::string devicePath;
  int address = 0x50;           // the chip to reach
  uid_t user = 0;               // whose access to the node is checked
  TWriteProtectPlan writeProtect;  // the line configured, looked at but never driven
};

// The buses are probed with a one-byte read and no address write: nothing is
// written to any part. passed: a chip answered at the request's address.
TCheckReport CheckConnection(const TConnectionRequest& request, std::shared_ptr<TI2cDevice> device,
                             std::shared_ptr<TClock> clock);
