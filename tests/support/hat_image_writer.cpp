/*
 * Writes HAT images into a buffer of fixed size through one moving position, FPos. Each atom
 * method notes where it starts, writes header and payload, and closes with a CRC over everything
 * since that start; numbers go low byte first. The caller supplies counts and may override
 * lengths, and they are written unchecked, so a test can build an inconsistent image. Eeplen()
 * patches the header afterwards and so comes last when it is to take the final length.
 */
#include "hat_image_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Both CRCs bit by bit, most significant bit first, as their definitions read;
// ARC reflects input and output around the same shift register.
uint8_t Reflect8(uint8_t b) {
  // Bit i moves to bit 7 - i, so 0x01 becomes 0x80.
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((b >> i) & 1) << (7 - i)));
  return r;
}

uint16_t Reflect16(uint16_t v) {
  uint16_t r = 0;
  for (int i = 0; i < 16; ++i) r = static_cast<uint16_t>(r | (((v >> i) & 1) << (15 - i)));
  return r;
}

// Each byte enters at the top of the register, and each 1 shifted out folds the polynomial in. For
// ARC the single byte 0x01 is reflected to 0x80, the register goes from 0x8000 to 0x8303 in eight
// shifts, and reflecting that gives 0xC0C1.
uint16_t MsbFirst(uint16_t poly, uint16_t init, bool reflect, const uint8_t* data, size_t count) {
  uint16_t crc = init;
  for (size_t i = 0; i < count; ++i) {
    crc = static_cast<uint16_t>(crc ^ ((reflect ? Reflect8(data[i]) : data[i]) << 8));
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ poly : crc << 1);
  }
  return reflect ? Reflect16(crc) : crc;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hex digit");
}
}  // namespace

uint16_t THatImageWriter::CrcOf(TWriterCrc crc, const uint8_t* data, size_t count) {
  return crc == TWriterCrc::Arc ? MsbFirst(0x8005, 0x0000, true, data, count)
                                : MsbFirst(0x1021, 0xFFFF, false, data, count);
}

std::vector<uint8_t> THatImageWriter::VendorOnlyHat() {
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(1);
  w.Vendor(0, UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  // The header takes 12 bytes and the atom 41 (8 of header, 22 fixed, 9 of text, 2 of CRC), so
  // eeplen becomes 53 while the image stays 4096 bytes long.
  w.Eeplen();
  return w.Image();
}

std::vector<uint8_t> THatImageWriter::UuidBytes(const std::string& text, TWriterUuidOrder order) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '-') continue;
    // Takes two digits at a time. With an odd digit at the end, text[i + 1] is the string's
    // terminating zero, which HexValue refuses with an exception.
    bytes.push_back(static_cast<uint8_t>(HexValue(text[i]) << 4 | HexValue(text[i + 1])));
    ++i;
  }
  if (bytes.size() != 16) throw std::invalid_argument("not a UUID: " + text);
  if (order == TWriterUuidOrder::Reversed) {
    std::reverse(bytes.begin(), bytes.end());
  } else {
    // Only the first three fields are turned round, each on its own: f325ec9b-256a-49ef is stored
    // as 9b ec 25 f3 6a 25 ef 49. The last eight bytes keep their order.
    std::reverse(bytes.begin(), bytes.begin() + 4);
    std::reverse(bytes.begin() + 4, bytes.begin() + 6);
    std::reverse(bytes.begin() + 6, bytes.begin() + 8);
  }
  return bytes;
}

void THatImageWriter::Put(uint8_t byte) {
  if (FPos < FImage.size()) FImage[FPos] = byte;  // bytes past the end are cut, as on a chip too small
  // The position counts on past the end, so Eeplen() still gives the full length of an image that
  // was cut, and Written() has to limit itself to the buffer.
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
  // The CRC covers only the bytes that fitted. An atom that starts beyond the buffer has none, and
  // Put drops its 0 as well.
  const uint32_t end = FPos < FImage.size() ? FPos : static_cast<uint32_t>(FImage.size());
  Put16(start < end ? CrcOf(FCrc, FImage.data() + start, end - start) : 0);
}

THatImageWriter& THatImageWriter::Header(uint16_t numatoms, uint32_t eeplen, uint8_t version) {
  for (char c : std::string("R-Pi")) Put(static_cast<uint8_t>(c));
  Put(version);
  Put(0);
  Put16(numatoms);
  Put32(eeplen);
  return *this;
}

THatImageWriter& THatImageWriter::Eeplen(int64_t eeplen) {
  const uint32_t value = eeplen >= 0 ? static_cast<uint32_t>(eeplen) : FPos;
  // Bytes 8 to 11 hold eeplen only if Header() was written at position 0. They are patched in
  // place without moving FPos, so atoms can still follow.
  for (int i = 0; i < 4; ++i) FImage.at(8 + i) = static_cast<uint8_t>(value >> (8 * i));
  return *this;
}

THatImageWriter& THatImageWriter::Vendor(uint16_t count, const std::vector<uint8_t>& uuid, uint16_t pid, uint16_t pver,
                                         const std::string& vendor, const std::string& product, int64_t dlen) {
  const uint32_t start = FPos;
  // 24 is the UUID's 16 bytes, 2 each for pid and pver, the two length bytes and the 2 of the CRC,
  // since dlen counts the CRC too.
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
  // 32 is the 2 bytes below, 28 pins and the CRC. A shorter pin list is filled up with zeros and a
  // longer one is cut.
  AtomHeader(2, count, 32);
  Put(bankDrive);
  Put(power);
  for (size_t i = 0; i < 28; ++i) Put(i < pins.size() ? pins[i] : 0);
  PutCrcFrom(start);
  return *this;
}

THatImageWriter& THatImageWriter::GpioBank1(uint16_t count, uint8_t bankDrive, const std::vector<uint8_t>& pins) {
  const uint32_t start = FPos;
  AtomHeader(5, count, 22);
  Put(bankDrive);
  Put(0);
  for (size_t i = 0; i < 18; ++i) Put(i < pins.size() ? pins[i] : 0);
  PutCrcFrom(start);
  return *this;
}

THatImageWriter& THatImageWriter::Power(uint16_t count, uint32_t milliamps) {
  const uint32_t start = FPos;
  AtomHeader(6, count, 6);
  Put32(milliamps);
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

THatImageWriter& THatImageWriter::Bytes(const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) Put(b);
  return *this;
}

THatImageWriter& THatImageWriter::SpoilLastCrc() {
  // FPos - 2 is the CRC's low byte only straight after an atom. The XOR always changes it, and a
  // second call would restore it.
  FImage.at(FPos - 2) ^= 0x5A;
  return *this;
}

std::vector<uint8_t> THatImageWriter::Written() const {
  return std::vector<uint8_t>(FImage.begin(), FImage.begin() + std::min<size_t>(FPos, FImage.size()));
}
