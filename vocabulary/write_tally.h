// What a write sequence did to the chip, for the messages after it.
#pragma once

#include <cstdint>

struct TWriteTally {
  uint32_t pages = 0;
  uint32_t bytes = 0;
  uint32_t first = 0;  // address of the first byte written
  uint32_t last = 0;   // address of the last byte written
};
