// A simulated 24Cxx serial EEPROM behind the i2c-dev calls, behaving like the
// silicon of each part: its datasheet page size; from the 24C32 up two word-address
// bytes at its chip address; on the 24C16 one, with address bits 8 to 10 in the
// chip address, so that it answers at eight addresses and takes a second address
// byte as data; on the 24CM01 address bit 16 in the chip address, its sequential
// read wrapping inside each 64 KiB block; otherwise sequential reads wrapping at
// the end of memory; page writes wrapping inside the page; no acknowledge during
// the write cycle. Given a bus clock, every transfer takes its time on the wire.
// Faults can be switched on, and every transfer is logged. One thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chip_clock.h"
#include "chip_place.h"
#include "i2c_device.h"
#include "part_sizes.h"

// Time that moves only when someone sleeps: a write cycle passes in one poll's sleeps.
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
    int chipAddress;   // the address bound when it was sent
    uint32_t address;  // word address of a write as the chip takes it; the chip's pointer at the start of a read
    size_t length;     // bytes the caller handed over or asked for, address bytes included
    uint64_t timeUs;   // the clock's
    ssize_t result;
    std::vector<uint8_t> data;  // data bytes of a write, after the address
  };

  static constexpr size_t KernelTransferCap = 8192;

  // What tells one part from another on the bus.
  struct TPart {
    uint32_t memoryBytes;
    uint32_t pageBytes;
    uint32_t wordAddressBytes;  // 1 or 2
    int chipAddresses;          // 1, or one per block the address bits above the word address select
    bool readWrapsInBlock;      // a sequential read stays inside the block it started in
  };
  // The part of a capacity as its datasheet describes it (the 24CM01 with the smaller of its pages).
  static TPart Datasheet(TEpromCapacity part);

  // clock: a simulated one unless given (the system's, for timings in real time).
  explicit TSim24Cxx(const TPart& part, std::shared_ptr<TClock> clock = nullptr);
  static std::shared_ptr<TSim24Cxx> For(TEpromCapacity part, std::shared_ptr<TClock> clock = nullptr);

  std::vector<uint8_t>& Memory() { return FMemory; }
  void Fill(uint8_t value);
  void Load(uint32_t at, const std::vector<uint8_t>& bytes);

  // The chip's clock, to be the controller's too.
  std::shared_ptr<TClock> Clock() const { return FClock; }
  void Advance(unsigned milliseconds) { FClock->Sleep(std::chrono::milliseconds(milliseconds)); }
  uint64_t NowUs() const { return static_cast<uint64_t>(FClock->Now().count()); }

  // Where it sits: the device path that opens and its chip address (a 24C16's
  // first of eight). /dev/i2c-0 and 0x50 unless set.
  void SetPlace(const TChipPlace& place) { FPlace = place; }
  // How long a page write keeps it busy: 5 ms unless set.
  void SetWriteCycle(std::chrono::microseconds length) { FWriteCycle = length; }
  // What the adapter reports for a transfer nobody acknowledged: EREMOTEIO unless set (ENXIO, EIO).
  void SetNackError(int error) { FNackError = error; }
  // The bus's clock rate: each byte on the wire takes 9 clocks (8 bits and the
  // acknowledge), the address byte of every transfer included; a refused transfer
  // takes its address byte only. 0, unless set: transfers take no time.
  void SetBusClock(uint32_t hertz) { FBusHertz = hertz; }
  // When the device was last opened, and when the last transfer since ended, on the clock.
  uint64_t OpenedAtUs() const { return FOpenedAtUs; }
  uint64_t LastTransferEndUs() const { return FLastTransferEndUs; }

  // Faults.
  void SetOpenError(int error) { FOpenError = error; }  // ENOENT absent, EACCES no permission
  void SetBindError(int error) { FBindError = error; }  // EBUSY: a kernel driver owns the address
  void SetWriteProtect(bool on) { FWriteProtect = on; }  // takes page writes, stores nothing
  // An absent chip acknowledges nothing; the bus stays there.
  void SetPresent(bool present) { FPresent = present; }
  // From transfer number k on (0 = the first after this call), nothing is acknowledged.
  void NackFromTransfer(size_t k) { FNackFrom = FLog.size() + k; }
  void ClearNack() { FNackFrom = SIZE_MAX; }
  // At most this many bytes per read() call; the kernel's own cap is 8192.
  void SetReadLimit(size_t bytes) { FReadLimit = bytes; }

  const std::vector<TTransfer>& Log() const { return FLog; }
  std::vector<TTransfer> Writes() const;  // acknowledged ones only
  std::vector<TTransfer> Reads() const;   // acknowledged ones only
  void ClearLog() { FLog.clear(); }
  int Opens() const { return FOpens; }
  int Binds() const { return FBinds; }
  bool IsOpen() const { return FOpenFd >= 0; }

  int Open(const std::string& path) override;
  int BindAddress(int fd, int address) override;
  ssize_t Write(int fd, const uint8_t* data, size_t count) override;
  ssize_t Read(int fd, uint8_t* data, size_t count) override;
  int Close(int fd) override;

 private:
  // Whether the bound address is one the chip answers at.
  bool AnswersAtBound() const;
  // The error a transfer meets before the chip takes it, or 0.
  int TransferError(int fd) const;
  // Logs the transfer once its bytes have crossed the wire.
  ssize_t Record(TTransfer transfer);
  void TakeBusTime(size_t bytes);
  std::vector<TTransfer> Taken(TKind kind) const;

  std::vector<uint8_t> FMemory;
  TPart FPart;
  uint32_t FPointer = 0;
  std::shared_ptr<TClock> FClock;
  TChipPlace FPlace;
  std::chrono::microseconds FWriteCycle{5000};
  std::chrono::microseconds FBusyUntil{0};
  uint32_t FBusHertz = 0;
  uint64_t FBusNanosOwed = 0;  // bus time short of a whole microsecond, carried to the next transfer
  uint64_t FOpenedAtUs = 0;
  uint64_t FLastTransferEndUs = 0;
  int FNackError;
  int FOpenFd = -1;
  int FNextFd = 3;
  int FBoundAddress = -1;
  int FOpens = 0;
  int FBinds = 0;
  int FOpenError = 0;
  int FBindError = 0;
  bool FWriteProtect = false;
  bool FPresent = true;
  size_t FNackFrom = SIZE_MAX;
  size_t FReadLimit = KernelTransferCap;
  std::vector<TTransfer> FLog;
};
