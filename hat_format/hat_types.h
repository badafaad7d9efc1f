// Records of the HAT EEPROM format.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The image: byte i is EEPROM address i.
using TEpromBuffer = std::vector<uint8_t>;

// UUID in GUID layout: D1, D2, D3 little-endian in the image, D4 in order.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};
  bool operator==(const TGUID& o) const { return D1 == o.D1 && D2 == o.D2 && D3 == o.D3 && D4 == o.D4; }
  bool operator!=(const TGUID& o) const { return !(*this == o); }
};

struct TheHeader {
  std::array<char, 4> signature{};
  uint8_t version = 0;
  uint8_t reserved = 0;
  uint16_t numatoms = 0;
  uint32_t eeplen = 0;
};

struct TheaVendor {
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t dlen = 0;
  TGUID uuid;
  uint16_t pid = 0;
  uint16_t pver = 0;
  uint8_t vslen = 0;
  uint8_t pslen = 0;
  std::string vstr;
  std::string pstr;
  uint16_t crc16 = 0;
};

constexpr int GpioPinCount = 28;       // bank 0: GPIO 0-27
constexpr int GpioBank1PinCount = 18;  // bank 1: GPIO 28-45
constexpr int GpioBank1FirstPin = GpioPinCount;

struct TheaGPIO {
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t dlen = 0;
  uint8_t bank_drive = 0;
  uint8_t power = 0;
  std::array<uint8_t, GpioPinCount> pins{};
  uint16_t crc16 = 0;
};

struct TheaGPIOBank1 {
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t dlen = 0;
  uint8_t bank_drive = 0;
  uint8_t reserved = 0;
  std::array<uint8_t, GpioBank1PinCount> pins{};
  uint16_t crc16 = 0;
};

// A HAT+ power-supply atom: the current the board supplies.
struct TheaPower {
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t dlen = 0;
  uint32_t current_ma = 0;
  uint16_t crc16 = 0;
};

struct TheaCustom {
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t dlen = 0;
  std::vector<uint8_t> data;
  uint16_t crc16 = 0;
  uint32_t position = 0;  // image offset of the first payload byte
};

struct TAtoms {
  TheHeader header;
  TheaVendor vendor;
  TheaGPIO gpio;
  TheaCustom dt;
  std::vector<TheaCustom> customs;
  TheaGPIOBank1 gpioBank1;
  TheaPower power;
};

// Sizes of the image forms.
constexpr uint32_t HeaderBytes = 12;
constexpr uint32_t AtomHeaderBytes = 8;
constexpr uint32_t VendorFixedBytes = 24;  // uuid .. pslen, plus the CRC
constexpr uint32_t GpioDataBytes = 32;     // bank_drive .. pins, plus the CRC
constexpr uint32_t GpioAtomBytes = AtomHeaderBytes + GpioDataBytes;
constexpr uint32_t GpioBank1DataBytes = 22;  // drive, reserved, 18 pins, plus the CRC
constexpr uint32_t PowerDataBytes = 6;       // u32 mA, plus the CRC
constexpr uint32_t AtomCrcBytes = 2;

enum TAtomType : uint16_t {
  atInvalid = 0x0000,
  atVendor = 1,
  atGPIO = 2,
  atDeviceTree = 3,
  atCustom = 4,
  atGPIOBank1 = 5,
  atPowerSupply = 6,
  atInvalidHigh = 0xFFFF,
};

// A compiled device tree overlay starts with these bytes.
constexpr std::array<uint8_t, 4> FdtMagic = {0xD0, 0x0D, 0xFE, 0xED};

constexpr char HatSignature[] = "R-Pi";
// Longest text a one-byte length field can describe.
constexpr size_t MaxAtomTextBytes = 255;
