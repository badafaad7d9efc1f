// A simulated 24Cxx serial EEPROM behind the i2c-dev calls, behaving like the
// silicon: 16-bit address pointer, sequential reads wrapping at the end of
// memory, page writes wrapping inside the chip's own page, no acknowledge
// during the write cycle. Faults can be switched on, and every transfer is logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chip_clock.h"
#include "chip_place.h"
#include "hat_types.h"
#include "i2c_device.h"

// Time that moves only when someone sleeps: a page write's cycle passes at once.
class TSimClock : public TClock {
 public:
  std::chrono::microseconds Now() override { return FNow; }
  void Sleep(std::chrono::microseconds duration) override { FNow += duration; }

 private:
  std::chrono::microseconds FNow{0};
};

class TSim24Cxx : public TI2cDevice {
 public:
  enum class TKind { Write, Read };
  struct TTransfer {
    TKind kind;
    uint32_t address;  // address bytes of a write; the chip's pointer at the start of a read
    size_t length;     // bytes the caller handed over or asked for, address bytes included
    uint64_t timeUs;   // simulated clock
    ssize_t result;
    std::vector<uint8_t> data;  // data bytes of a write, after the address
  };

  static constexpr unsigned WriteCycleUs = 5000;
  static constexpr size_t KernelTransferCap = 8192;

  // clock: the simulated one unless given (the system's, for timings in real time).
  TSim24Cxx(uint32_t memoryBytes, uint32_t pageBytes, std::shared_ptr<TClock> clock = nullptr);
  // The part that fits a capacity, with its datasheet page size.
  static std::shared_ptr<TSim24Cxx> For(TEpromCapacity capacity);

  std::vector<uint8_t>& Memory() { return FMemory; }
  void Fill(uint8_t value);
  void Load(uint32_t at, const std::vector<uint8_t>& bytes);

  // The chip's clock, to be the controller's too.
  std::shared_ptr<TClock> Clock() const { return FClock; }
  void Advance(unsigned milliseconds) { FClock->Sleep(std::chrono::milliseconds(milliseconds)); }
  uint64_t NowUs() const { return static_cast<uint64_t>(FClock->Now().count()); }

  // Faults.
  void SetOpenError(int error) { FOpenError = error; }  // ENOENT absent, EACCES no permission
  void SetBindError(int error) { FBindError = error; }  // EBUSY: a kernel driver owns the address
  void SetWriteProtect(bool on) { FWriteProtect = on; }
  // From transfer number k on (0 = the first after this call), nothing is acknowledged.
  void NackFromTransfer(size_t k) { FNackFrom = FLog.size() + k; }
  void ClearNack() { FNackFrom = SIZE_MAX; }
  // At most this many bytes per read() call; the kernel's own cap is 8192.
  void SetReadLimit(size_t bytes) { FReadLimit = bytes; }

  const std::vector<TTransfer>& Log() const { return FLog; }
  std::vector<TTransfer> Writes() const;
  std::vector<TTransfer> Reads() const;
  void ClearLog() { FLog.clear(); }
  int Opens() const { return FOpens; }
  bool IsOpen() const { return FOpenFd >= 0; }

  int Open(const std::string& path) override;
  int BindAddress(int fd, int address) override;
  ssize_t Write(int fd, const uint8_t* data, size_t count) override;
  ssize_t Read(int fd, uint8_t* data, size_t count) override;
  int Close(int fd) override;

 private:
  // The error a transfer meets before the chip sees it, or 0.
  int TransferError(int fd) const;
  ssize_t Record(TTransfer transfer);

  std::vector<uint8_t> FMemory;
  uint32_t FPageBytes;
  uint32_t FPointer = 0;
  std::shared_ptr<TClock> FClock;
  uint64_t FBusyUntilUs = 0;
  int FOpenFd = -1;
  int FNextFd = 3;
  int FBoundAddress = -1;
  int FOpens = 0;
  int FOpenError = 0;
  int FBindError = 0;
  bool FWriteProtect = false;
  size_t FNackFrom = SIZE_MAX;
  size_t FReadLimit = KernelTransferCap;
  std::vector<TTransfer> FLog;
};
