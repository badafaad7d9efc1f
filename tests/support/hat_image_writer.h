// Lays HAT images out byte by byte for tests, independently of the builder: its
// own CRCs and UUID orders, any atom, any field value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TWriterCrc { CcittFalse, Arc };
enum class TWriterUuidOrder { GuidLayout, Reversed };

class THatImageWriter {
 public:
  explicit THatImageWriter(uint32_t size, uint8_t fill = 0xFF) : FImage(size, fill) {}

  // The CRC of the atoms written from now on; CCITT-FALSE until changed.
  THatImageWriter& Crc(TWriterCrc crc) {
    FCrc = crc;
    return *this;
  }

  THatImageWriter& Header(uint16_t numatoms, uint32_t eeplen = 0, uint8_t version = 1);
  // Rewrites the header's eeplen, by default with the current position.
  THatImageWriter& Eeplen(int64_t eeplen = -1);
  // A vendor atom; dlen is 24 + string lengths unless given.
  THatImageWriter& Vendor(uint16_t count, const std::vector<uint8_t>& uuid, uint16_t pid, uint16_t pver,
                          const std::string& vendor, const std::string& product, int64_t dlen = -1);
  THatImageWriter& Gpio(uint16_t count, uint8_t bankDrive, uint8_t power, const std::vector<uint8_t>& pins);
  // Bank 1: drive byte, a reserved 0, 18 pin bytes.
  THatImageWriter& GpioBank1(uint16_t count, uint8_t bankDrive, const std::vector<uint8_t>& pins);
  // Type 6: the current in mA, 32 bits little-endian.
  THatImageWriter& Power(uint16_t count, uint32_t milliamps);
  // Any atom with its payload and CRC; dlen is payload + 2 unless given.
  THatImageWriter& Atom(uint16_t type, uint16_t count, const std::vector<uint8_t>& payload, int64_t dlen = -1);
  // Only the 8 bytes of an atom header.
  THatImageWriter& AtomHeader(uint16_t type, uint16_t count, uint32_t dlen);
  // Raw bytes at the current position.
  THatImageWriter& Bytes(const std::vector<uint8_t>& bytes);
  // Spoils the CRC just written.
  THatImageWriter& SpoilLastCrc();

  uint32_t Pos() const { return FPos; }
  THatImageWriter& At(uint32_t pos) {
    FPos = pos;
    return *this;
  }
  const std::vector<uint8_t>& Image() const { return FImage; }
  // The first bytes up to the current position: a raw .eep file.
  std::vector<uint8_t> Written() const;

  // The 16 stored bytes of a UUID written as 8-4-4-4-12 hex digits.
  static std::vector<uint8_t> UuidBytes(const std::string& text, TWriterUuidOrder order);
  static uint16_t CrcOf(TWriterCrc crc, const uint8_t* data, size_t count);
  // A 4 KiB platform HAT image (CRC-16/ARC, reversed UUID) of a header and the
  // vendor atom "ACME"/"Board" alone.
  static std::vector<uint8_t> VendorOnlyHat();

 private:
  void Put(uint8_t byte);
  void Put16(uint16_t value);
  void Put32(uint32_t value);
  void PutCrcFrom(uint32_t start);

  std::vector<uint8_t> FImage;
  uint32_t FPos = 0;
  TWriterCrc FCrc = TWriterCrc::CcittFalse;
};
