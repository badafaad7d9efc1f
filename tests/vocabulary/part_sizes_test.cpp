/*
 * Pins each chip size to its enum position, from 2048 bytes up.
 */
#include <gtest/gtest.h>

#include "part_sizes.h"

TEST(PartSizes, TableOfSizes) {
  const uint32_t expected[] = {2048, 4096, 8192, 16384, 32768, 65536, 131072};
  for (int c = ec16; c <= ec1024; ++c) EXPECT_EQ(expected[c], CapacityBytes[c]);
}
