// What both generations of libgpiod spell the same.
#include <gpiod.h>

#include <cerrno>

#include "gpiod_chip.h"

std::shared_ptr<TGpiodChip> TGpiodChip::Open(const std::string& path, int& error) {
  gpiod_chip* chip = gpiod_chip_open(path.c_str());
  if (!chip) {
    error = errno;
    return nullptr;
  }
  return std::make_shared<TGpiodChip>(chip);
}

TGpiodChip::~TGpiodChip() { gpiod_chip_close(FChip); }
