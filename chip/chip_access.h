// The 24Cxx chip behind an i2c-dev device: open and bind, read, page writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chip_addressing.h"
#include "chip_clock.h"
#include "chip_job.h"
#include "chip_place.h"
#include "failure.h"
#include "i2c_device.h"
#include "part_sizes.h"
#include "write_tally.h"

class TChipAccess {
 public:
  TChipAccess(TChipPlace place, std::shared_ptr<TI2cDevice> device, std::shared_ptr<TClock> clock);
  // The clock its waits go by: a job that waits for the chip keeps the same time.
  const std::shared_ptr<TClock>& Clock() const { return FClock; }
  ~TChipAccess();
  TChipAccess(const TChipAccess&) = delete;
  TChipAccess& operator=(const TChipAccess&) = delete;

  const TChipPlace& Place() const { return FPlace; }
  // The bus it is reached through, for probes of their own.
  const std::shared_ptr<TI2cDevice>& Device() const { return FDevice; }
  // Another bus or address: the device is closed, the next transfer opens the new one.
  void SetPlace(const TChipPlace& place);
  // The part's addressing; the next transfer uses it.
  void SetCapacity(TEpromCapacity capacity) {
    FCapacity = capacity;
    FPartChecked = false;
    FPageSizeConfirmed = false;
  }
  TEpromCapacity Capacity() const { return FCapacity; }
  // The page writes' size: the part's page unless another one is asked for.
  // One larger than the part is sold with is written only once the job confirms it.
  void SetPageSize(TPageSize size) {
    FPageSize = size;
    FPageSizeConfirmed = false;
  }
  TPageSize PageSize() const { return FPageSize; }
  void Close();
  // Another board may sit at the place now (a jig's next one): the next transfer
  // checks again that it is not a 24C16.
  void ForgetPart() { FPartChecked = false; }
  // Whether a chip acknowledges at the place, asked with a one-byte read and no
  // address before it: a transfer that writes nothing into any part, which a
  // board's arrival on a jig is watched with. Throws TFailed when the device
  // cannot be opened or the address not selected.
  bool Acknowledges();

  // All throw TFailed. The device is opened on first use; a job that asks to
  // stop ends the operation between read pieces or pages with kind Cancelled.
  // After a page write the next transfer waits for the chip's write cycle.
  // Before the first two-byte address goes out after an open, a place or a
  // capacity change, a chip that answers like a 24C16 stops the operation (kind
  // Declined) unless the job confirms the capacity chosen.

  // Reads in pieces, reporting phase progress after each.
  void Read(uint32_t address, uint32_t length, uint8_t* out, TChipJob& job, TChipPhase phase);
  // Writes data[0, length) to the chip from address on, in pages; with
  // held (what the chip holds over the same range), the pages that hold their
  // bytes already are left out. tally counts what was written.
  void WritePages(uint32_t address, const uint8_t* data, uint32_t length, TChipJob& job, TWriteTally& tally,
                  const uint8_t* held = nullptr);
  // What WritePages would write of the same arguments, without a transfer.
  TWriteTally PlannedWrites(uint32_t address, const uint8_t* data, uint32_t length, const uint8_t* held) const;
  // Returns once the chip has finished the write cycle of the last page written.
  void AwaitWriteCycle();

 private:
  struct TPiece {
    uint32_t at, count;
  };
  // The page pieces of data to write; with held, those that differ from it only.
  std::vector<TPiece> Pieces(uint32_t address, const uint8_t* data, uint32_t length, const uint8_t* held) const;
  static void Count(TWriteTally& tally, const TPiece& piece);

  void OpenOrThrow();
  // The check before the first two-byte address write; see above.
  void CheckPart(TChipJob& job);
  // Before page writes larger than the part is sold with: the job's yes, or Declined.
  void CheckPageSize(TChipJob& job);
  // Selects the chip address that reaches the byte address (a new ioctl only when it changes).
  TWireAddress Select(uint32_t address);
  // The place with the chip address in use, for the messages.
  TChipPlace PlaceOf(const TWireAddress& wire) const;
  // A read whose address write failed (result); refused at a chip address past
  // the first, it says what that means of the part chosen.
  TFailure ReadRefused(const TWireAddress& wire, uint32_t address, uint32_t count, ssize_t result) const;
  // Runs transfer, retried while it is refused during a write cycle. Sets
  // unfinishedCycle when it was still refused at the end of the wait.
  ssize_t AfterWriteCycle(const std::function<ssize_t()>& transfer, bool& unfinishedCycle);
  void WriteBlock(uint32_t address, const uint8_t* data, uint32_t count);
  void StopIfAsked(TChipJob& job);

  TChipPlace FPlace;
  TEpromCapacity FCapacity = ec32;
  TPageSize FPageSize = psAutomatic;
  std::shared_ptr<TI2cDevice> FDevice;
  std::shared_ptr<TClock> FClock;
  int FHandle = -1;
  int FBoundAddress = -1;
  bool FPartChecked = false;
  bool FPageSizeConfirmed = false;
  // When the chip took the last page write whose cycle no transfer has outlasted yet, and where it went.
  std::optional<std::chrono::microseconds> FWriteCycleFrom;
  uint32_t FLastPageAddress = 0;
};
