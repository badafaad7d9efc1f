// The one object that knows the EEPROM: device, image, decoded atoms, last error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "crc16.h"
#include "error_messages.h"
#include "hat_types.h"
#include "i2c_device.h"

class THat_eeprom_ctlr {
 public:
  using TSleeper = std::function<void(unsigned milliseconds)>;

  // Opens /dev/i2c-0 at 0x50 through the kernel's i2c-dev driver, reads and decodes the chip.
  explicit THat_eeprom_ctlr(TEpromCapacity capacity);
  // Same, through the given device; the sleeper makes the pause after each write.
  THat_eeprom_ctlr(TEpromCapacity capacity, std::shared_ptr<TI2cDevice> device, TSleeper sleeper);
  ~THat_eeprom_ctlr();
  THat_eeprom_ctlr(const THat_eeprom_ctlr&) = delete;
  THat_eeprom_ctlr& operator=(const THat_eeprom_ctlr&) = delete;

  const TAtoms& Atoms() const { return FAtoms; }
  // The current image array. A holder keeps the array it got even when the
  // controller moves on to a new one (capacity change, chip read).
  std::shared_ptr<const TEpromBuffer> Buffer() const { return FBuffer; }
  const std::string& LastError() const { return FLastError; }
  // What went wrong in words a user can act on; empty when LastError() is.
  const std::string& LastErrorDetail() const { return FLastErrorDetail; }
  bool Initialized() const { return FInitialized; }
  TEpromCapacity Capacity() const { return FCapacity; }

  void SetCapacity(TEpromCapacity capacity);

  // Chip access.
  void Init();
  uint8_t ReadValue(uint16_t address);
  void WriteValue(uint16_t address, uint8_t value);
  void ReadArray(uint16_t address, TEpromBuffer& data, uint16_t length);
  void WriteArray(uint16_t address, uint16_t length, const TEpromBuffer& image);
  void ReadEeprom();
  void FlashEeprom();
  void BlankEeprom();

  // Decoding.
  void ResetAtoms();
  void ParseAtoms();

  // Building.
  void NewUUID();
  void InitAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver);
  void BuildBuffer();
  void SetCustomData(uint16_t index, const uint8_t* source, uint16_t size);
  void GetCustomData(uint16_t index, uint8_t* destination, uint16_t size);

  // Intel HEX files.
  void SaveHexFile(const std::string& fileName);
  void LoadHexFile(const std::string& fileName);

 private:
  // Runs one operation's steps; a failure inside stops them and stores the message.
  void Guarded(const char* message, const std::function<void()>& steps);
  void Fail(const char* message, const std::string& detail);

  void OpenOrThrow();
  void ReadRange(uint32_t address, uint32_t length, uint8_t* out);
  void WriteBlock(uint32_t address, const uint8_t* data, uint32_t count);
  void WritePages(uint32_t address, uint32_t length, const uint8_t* image);
  void VerifyChip(const uint8_t* expected, uint32_t length);

  void ParseVendor(uint16_t count, uint32_t dlen, uint32_t& pos);
  void ParseGPIO(uint16_t count, uint32_t dlen, uint32_t& pos);
  void ParseCustom(uint16_t count, uint32_t dlen, uint32_t& pos);

  // What both custom payload operations do first: Init when needed, then refuse
  // a missing atom or a size other than its payload's; true when neither applies.
  bool FindCustom(uint16_t index, uint16_t size);

  TAtoms FAtoms;
  int FHandle = -1;
  bool FInitialized = false;
  std::string FLastError;
  std::string FLastErrorDetail;
  TEpromCapacity FCapacity = ec32;
  std::shared_ptr<TEpromBuffer> FBuffer;
  TAddrValue FAddrValue;

  std::shared_ptr<TI2cDevice> FDevice;
  TSleeper FSleeper;
};
