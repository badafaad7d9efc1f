/*
 * Finds a chip's real page size by holding what was written against what was read back, one
 * candidate size at a time.
 */
#include "page_wrap.h"

#include <cstring>

std::optional<uint32_t> WrappedPageBytes(const uint8_t* expected, const uint8_t* back, uint32_t length,
                                         uint32_t pageBytes) {
  // Largest first: a chip of 8-byte pages matches no larger size.
  for (uint32_t smaller : {128u, 64u, 32u, 16u, 8u}) {
    if (smaller >= pageBytes) continue;
    bool differs = false, explained = true;
    for (uint32_t page = 0; page + pageBytes <= length && explained; page += pageBytes) {
      // A page that reads back right proves nothing; naming a size takes one that differs.
      if (std::memcmp(expected + page, back + page, pageBytes) == 0) continue;
      differs = true;
      explained = std::memcmp(back + page, expected + page + pageBytes - smaller, smaller) == 0;
    }
    if (differs && explained) return smaller;
  }
  return std::nullopt;
}
