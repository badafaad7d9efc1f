// What the command line runs with: the bus, the GPIO lines, the time, the
// standard streams, the terminal and the stop signals. main() gives the real
// ones; tests a simulated chip, recording GPIO lines and string streams.
#pragma once

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>

#include <unistd.h>

#include "chip_clock.h"
#include "gpio_lines.h"
#include "i2c_device.h"
#include "system_root.h"

struct TCliEnvironment {
  TCliEnvironment(std::shared_ptr<TI2cDevice> device, std::shared_ptr<TClock> clock, std::istream& in,
                  std::ostream& out, std::ostream& err, const std::atomic<int>& stop)
      : device(std::move(device)), clock(std::move(clock)), in(in), out(out), err(err), stop(stop) {}

  std::shared_ptr<TI2cDevice> device;
  std::shared_ptr<TClock> clock;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool inIsTerminal = false;   // questions can be asked on standard input
  bool errIsTerminal = false;  // progress is shown on standard error
  bool outIsTerminal = false;  // standard output may use the terminal's colours and large type
  const std::atomic<int>& stop;  // the signal that asked to stop (SIGINT: Ctrl-C), 0 until one did
  std::shared_ptr<TGpioLines> gpio = LinuxGpioLines();  // the write-protect line's
  TSystemRoot root;  // where the system's files are read: /sys for the adapters' names
  uid_t user = getuid();  // whose access to the bus the checks look at
};
