// One GPIO chip through libgpiod: the few calls the line lookup needs, with one
// implementation file for each API generation of the library.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gpio_lines.h"

struct gpiod_chip;

class TGpiodChip {
 public:
  // nullptr when path cannot be opened; error is then the errno.
  static std::shared_ptr<TGpiodChip> Open(const std::string& path, int& error);
  explicit TGpiodChip(gpiod_chip* chip) : FChip(chip) {}
  ~TGpiodChip();
  TGpiodChip(const TGpiodChip&) = delete;
  TGpiodChip& operator=(const TGpiodChip&) = delete;

  unsigned LineCount() const;
  std::optional<unsigned> FindLine(const std::string& name) const;
  // The consumer named by whoever holds the line; nothing when it is free.
  std::optional<std::string> Holder(unsigned offset) const;
  // The line as an output driving value, held until the result is destroyed; the
  // hold keeps the chip open. nullptr on failure, error then the errno.
  static std::unique_ptr<TGpioHold> RequestOutput(const std::shared_ptr<TGpiodChip>& chip, unsigned offset,
                                                  int value, const char* consumer, int& error);

 private:
  gpiod_chip* FChip;
};
