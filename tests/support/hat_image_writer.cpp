#include "hat_image_writer.h"

#include "crc16.h"

void THatImageWriter::Put(uint8_t byte) {
  if (FPos < FImage.size()) FImage[FPos] = byte;  // bytes past the end are cut, as on a chip too small
  ++FPos;
}

void THatImageWriter::Put16(uint16_t value) {
  Put(value & 0xFF);
  Put(value >> 8);
}

void THatImageWriter::Put32(uint32_t value) {
  Put16(value & 0xFFFF);
  Put16(value >> 16);
}

void THatImageWriter::PutCrcFrom(uint32_t start) {
  const uint32_t end = FPos < FImage.size() ? FPos : static_cast<uint32_t>(FImage.size());
  Put16(start < end ? CRC16(FImage.data() + start, end - start) : 0);
}

THatImageWriter& THatImageWriter::Header(uint16_t numatoms, uint32_t eeplen, uint8_t version) {
  for (char c : std::string("R-Pi")) Put(static_cast<uint8_t>(c));
  Put(version);
  Put(0);
  Put16(numatoms);
  Put32(eeplen);
  return *this;
}

THatImageWriter& THatImageWriter::Vendor(uint16_t count, const std::vector<uint8_t>& uuid, uint16_t pid, uint16_t pver,
                                         const std::string& vendor, const std::string& product, int64_t dlen) {
  const uint32_t start = FPos;
  AtomHeader(1, count, dlen >= 0 ? static_cast<uint32_t>(dlen) : static_cast<uint32_t>(24 + vendor.size() + product.size()));
  for (size_t i = 0; i < 16; ++i) Put(i < uuid.size() ? uuid[i] : 0);
  Put16(pid);
  Put16(pver);
  Put(static_cast<uint8_t>(vendor.size()));
  Put(static_cast<uint8_t>(product.size()));
  for (char c : vendor) Put(static_cast<uint8_t>(c));
  for (char c : product) Put(static_cast<uint8_t>(c));
  PutCrcFrom(start);
  return *this;
}

THatImageWriter& THatImageWriter::Gpio(uint16_t count, uint8_t bankDrive, uint8_t power,
                                       const std::vector<uint8_t>& pins) {
  const uint32_t start = FPos;
  AtomHeader(2, count, 32);
  Put(bankDrive);
  Put(power);
  for (size_t i = 0; i < 28; ++i) Put(i < pins.size() ? pins[i] : 0);
  PutCrcFrom(start);
  return *this;
}

THatImageWriter& THatImageWriter::Atom(uint16_t type, uint16_t count, const std::vector<uint8_t>& payload,
                                       int64_t dlen) {
  const uint32_t start = FPos;
  AtomHeader(type, count, dlen >= 0 ? static_cast<uint32_t>(dlen) : static_cast<uint32_t>(payload.size() + 2));
  for (uint8_t b : payload) Put(b);
  PutCrcFrom(start);
  return *this;
}

THatImageWriter& THatImageWriter::AtomHeader(uint16_t type, uint16_t count, uint32_t dlen) {
  Put16(type);
  Put16(count);
  Put32(dlen);
  return *this;
}
