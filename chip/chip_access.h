// The 24Cxx chip behind an i2c-dev device: open and bind, read, page writes, verify.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chip_clock.h"
#include "chip_job.h"
#include "chip_place.h"
#include "hat_types.h"
#include "i2c_device.h"
#include "write_tally.h"

class TChipAccess {
 public:
  TChipAccess(TChipPlace place, std::shared_ptr<TI2cDevice> device, std::shared_ptr<TClock> clock);
  ~TChipAccess();
  TChipAccess(const TChipAccess&) = delete;
  TChipAccess& operator=(const TChipAccess&) = delete;

  const TChipPlace& Place() const { return FPlace; }
  // The addressing and page size of the part; the next transfer uses them.
  void SetCapacity(TEpromCapacity capacity) { FCapacity = capacity; }
  void Close();

  // All throw TChipError. The device is opened and bound on first use.
  void Read(uint32_t address, uint32_t length, uint8_t* out, TChipJob& job, TChipPhase phase);
  // Writes data[0, length) to the chip from address on, page by page; tally counts what was written.
  void WritePages(uint32_t address, const uint8_t* data, uint32_t length, TChipJob& job, TWriteTally& tally);
  // Reads the chip back from address 0 and compares it with expected.
  void Verify(const uint8_t* expected, uint32_t length, TChipJob& job);

 private:
  void OpenOrThrow();
  void WriteBlock(uint32_t address, const uint8_t* data, uint32_t count);

  TChipPlace FPlace;
  TEpromCapacity FCapacity = ec32;
  std::shared_ptr<TI2cDevice> FDevice;
  std::shared_ptr<TClock> FClock;
  int FHandle = -1;
};
