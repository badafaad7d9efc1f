#include "crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Crc16, KnownValues) {
  const std::string digits = "123456789";
  EXPECT_EQ(0x29B1, CRC16(reinterpret_cast<const uint8_t*>(digits.data()), 9));
  EXPECT_EQ(0xFFFF, CRC16(nullptr, 0));

  // The GPIO atom of a new image: its 38 bytes from type to the last pin.
  std::vector<uint8_t> gpio = {0x02, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00};
  gpio.resize(38, 0);
  EXPECT_EQ(0x18FB, CRC16(gpio.data(), 38));
}
