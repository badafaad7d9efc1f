// GPIO lines as outputs, behind an interface so that tests can watch when a
// line is driven and released without any GPIO hardware.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// A line could not be had; the text says what was found instead.
struct TGpioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line by its name, looked up on every chip ("GPIO26"), or by chip and
// offset ("gpiochip0:26").
struct TGpioLineSpec {
  std::string name;  // empty when chip and offset are given
  std::string chip;
  unsigned offset = 0;
  std::string Text() const;
};

std::optional<TGpioLineSpec> ParseGpioLineSpec(const std::string& text);

// A requested line, held as an output until it is destroyed.
class TGpioHold {
 public:
  virtual ~TGpioHold() = default;
};

class TGpioLines {
 public:
  virtual ~TGpioLines() = default;
  // Requests line as an output driving value (0 or 1); throws TGpioError.
  virtual std::unique_ptr<TGpioHold> DriveOutput(const TGpioLineSpec& line, int value) = 0;
  // Where the line is ("gpiochip0:26"), found free, without requesting it; throws
  // TGpioError, as DriveOutput would, when it is not there or another program holds it.
  virtual std::string Look(const TGpioLineSpec& line) = 0;
};

// The lines of the kernel's GPIO character devices, /dev/gpiochipN.
std::shared_ptr<TGpioLines> LinuxGpioLines();
