// Writers modelled on the kernel's at24 driver, for the benchmark to compare
// with: a file's bytes written from address 0 in pieces of at most pageBytes
// that stay inside a page (1 when bound with no page size, as by new_device),
// with no read first; a refused transfer tried again every millisecond; then the
// file's bytes read back in the driver's 128-byte pieces.
#pragma once

#include <cstdint>
#include <vector>

#include "chip_clock.h"
#include "chip_place.h"
#include "i2c_device.h"

// True when every byte was written and read back as written.
bool At24WriteFile(TI2cDevice& device, TClock& clock, const TChipPlace& place, const std::vector<uint8_t>& bytes,
                   uint32_t pageBytes);
