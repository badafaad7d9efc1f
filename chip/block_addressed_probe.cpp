#include "block_addressed_probe.h"

#include <cstdint>

#include "chip_addressing.h"

bool AnswersLikeA24C16(TI2cDevice& device, int fd, int chosenAddress) {
  if (chosenAddress < BlockAddressedBase || chosenAddress > BlockOnlyLast) return false;
  for (int address = BlockOnlyFirst; address <= BlockOnlyLast; ++address) {
    if (address == chosenAddress) continue;
    uint8_t ignored = 0;
    // Stops at the first silent address: on a HAT that is the first one asked.
    if (device.BindAddress(fd, address) < 0 || device.Read(fd, &ignored, 1) != 1) return false;
  }
  return true;
}
