/*
 * Checks the two CRC-16 forms against the published check values for "123456789", their start
 * values on empty input, and the bitwise versions in the test writer.
 */
#include "crc16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hat_image_writer.h"

TEST(Crc16, KnownValues) {
  const std::string digits = "123456789";
  const auto* bytes = reinterpret_cast<const uint8_t*>(digits.data());
  EXPECT_EQ(0x29B1, CRC16(bytes, 9));
  EXPECT_EQ(0xBB3D, Crc16Arc(bytes, 9));
  EXPECT_EQ(0xFFFF, CRC16(nullptr, 0));
  EXPECT_EQ(0x0000, Crc16Arc(nullptr, 0));

  // The GPIO atom of a new image: its 38 bytes from type to the last pin.
  std::vector<uint8_t> gpio = {0x02, 0x00, 0x01, 0x00, 0x20, 0x00, 0x00, 0x00};
  // The length field 0x20 is 32: the 30 data bytes filled with zeros here and the 2 CRC bytes,
  // which the CRC itself leaves out.
  gpio.resize(38, 0);
  EXPECT_EQ(0x18FB, CRC16(gpio.data(), 38));
}

TEST(Crc16, AgreesWithTheTestWritersBitwiseForms) {
  std::vector<uint8_t> bytes(300);
  // 37 is odd, so the sequence runs through all 256 byte values before it repeats; the 300-byte
  // run meets them all.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  for (uint32_t count : {1u, 2u, 7u, 300u}) {
    EXPECT_EQ(THatImageWriter::CrcOf(TWriterCrc::Arc, bytes.data(), count), Crc16Arc(bytes.data(), count));
    EXPECT_EQ(THatImageWriter::CrcOf(TWriterCrc::CcittFalse, bytes.data(), count), CRC16(bytes.data(), count));
  }
}
