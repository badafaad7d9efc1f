#include "chip_access.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "block_addressed_probe.h"
#include "chip_addressing.h"
#include "chip_error.h"
#include "device_errors.h"
#include "write_cycle.h"

namespace {
constexpr uint32_t PageBytes = 16;
// A read piece: small enough for timely progress and Stop, and inside one of a 24C16's blocks.
constexpr uint32_t ReadPieceBytes = AddressBlockBytes;

// How the kernel reports a transfer the chip did not acknowledge, by adapter.
bool Refused(ssize_t result) { return result == -EREMOTEIO || result == -ENXIO || result == -EIO; }
}  // namespace

TChipAccess::TChipAccess(TChipPlace place, std::shared_ptr<TI2cDevice> device, std::shared_ptr<TClock> clock)
    : FPlace(std::move(place)), FDevice(std::move(device)), FClock(std::move(clock)) {}

TChipAccess::~TChipAccess() { Close(); }

void TChipAccess::Close() {
  if (FHandle >= 0) FDevice->Close(FHandle);
  FHandle = -1;
  FBoundAddress = -1;
  FPartChecked = false;  // the next open may find another board
}

void TChipAccess::SetPlace(const TChipPlace& place) {
  Close();
  FPlace = place;
  FWriteCycleFrom.reset();
}

void TChipAccess::OpenOrThrow() {
  if (!BaseAddressFits(FCapacity, FPlace.address))
    throw TChipError(TChipErrorKind::DeviceUnavailable, DescribeBaseAddressConflict(FPlace, FCapacity));
  if (FHandle >= 0) return;
  const int fd = FDevice->Open(FPlace.devicePath);
  if (fd < 0) throw TChipError(TChipErrorKind::DeviceUnavailable, DescribeOpenFailure(FPlace.devicePath, -fd));
  FHandle = fd;
  FBoundAddress = -1;
}

void TChipAccess::CheckPart(TChipJob& job) {
  if (FPartChecked || WireAddress(FCapacity, FPlace.address, 0).wordByteCount != 2) return;
  const bool blockAddressed = AnswersLikeA24C16(*FDevice, FHandle, FPlace.address);
  FBoundAddress = -1;  // the probe bound other addresses
  if (blockAddressed && !job.Confirm(BlockAddressedQuestion(FCapacity)))
    throw TChipError(TChipErrorKind::Declined, DescribeBlockAddressedPart());
  FPartChecked = true;
}

TWireAddress TChipAccess::Select(uint32_t address) {
  const TWireAddress wire = WireAddress(FCapacity, FPlace.address, address);
  if (wire.chipAddress != FBoundAddress) {
    const int bound = FDevice->BindAddress(FHandle, wire.chipAddress);
    if (bound < 0)
      throw TChipError(TChipErrorKind::DeviceUnavailable, DescribeBindFailure(FPlace, wire.chipAddress, -bound));
    FBoundAddress = wire.chipAddress;
  }
  return wire;
}

TChipPlace TChipAccess::PlaceOf(const TWireAddress& wire) const { return {FPlace.devicePath, wire.chipAddress}; }

ssize_t TChipAccess::AfterWriteCycle(const std::function<ssize_t()>& transfer, bool& unfinishedCycle) {
  for (;;) {
    const ssize_t result = transfer();
    if (result >= 0) {
      // Acknowledged: whatever write came before is done.
      FWriteCycleFrom.reset();
      return result;
    }
    if (!FWriteCycleFrom || !Refused(result)) return result;
    if (FClock->Now() - *FWriteCycleFrom >= WriteCycleLimit) {
      // Stuck for good: later refusals mean no chip, not a write cycle.
      FWriteCycleFrom.reset();
      unfinishedCycle = true;
      return result;
    }
    FClock->Sleep(AckPollInterval);
  }
}

void TChipAccess::StopIfAsked(TChipJob& job) {
  if (!job.StopRequested()) return;
  // Stopped means finished: the page in progress is in the chip.
  AwaitWriteCycle();
  throw TChipError(TChipErrorKind::Cancelled, "Stopped when asked to.");
}

void TChipAccess::Read(uint32_t address, uint32_t length, uint8_t* out, TChipJob& job, TChipPhase phase) {
  OpenOrThrow();
  CheckPart(job);
  uint32_t done = 0;
  while (done < length) {
    StopIfAsked(job);
    const uint32_t at = address + done;
    const uint32_t piece = std::min(length - done, ReadPieceBytes - at % ReadPieceBytes);
    const TWireAddress wire = Select(at);
    bool unfinishedCycle = false;
    const ssize_t sent = AfterWriteCycle(
        [&] { return FDevice->Write(FHandle, wire.wordBytes.data(), wire.wordByteCount); }, unfinishedCycle);
    if (sent != static_cast<ssize_t>(wire.wordByteCount))
      throw TChipError(TChipErrorKind::TransferFailed,
                       unfinishedCycle ? DescribeUnfinishedWriteCycle(PlaceOf(wire), "read", at, piece, static_cast<int>(-sent))
                                       : DescribeTransferFailure(PlaceOf(wire), "read", at, piece, sent < 0 ? sent : 0));
    const ssize_t got = FDevice->Read(FHandle, out + done, piece);
    if (got <= 0)
      throw TChipError(TChipErrorKind::TransferFailed, DescribeTransferFailure(PlaceOf(wire), "read", at, piece, got));
    // A short read goes on from the next address with a fresh address write.
    done += static_cast<uint32_t>(std::min<ssize_t>(got, piece));
    job.Progress(phase, done, length);
  }
}

void TChipAccess::WriteBlock(uint32_t address, const uint8_t* data, uint32_t count) {
  const TWireAddress wire = Select(address);
  uint8_t block[2 + PageBytes];
  std::copy_n(wire.wordBytes.begin(), wire.wordByteCount, block);
  std::copy_n(data, count, block + wire.wordByteCount);
  const auto size = static_cast<ssize_t>(wire.wordByteCount + count);
  bool unfinishedCycle = false;
  const ssize_t sent =
      AfterWriteCycle([&] { return FDevice->Write(FHandle, block, static_cast<size_t>(size)); }, unfinishedCycle);
  if (sent != size)
    throw TChipError(TChipErrorKind::TransferFailed,
                     unfinishedCycle ? DescribeUnfinishedWriteCycle(PlaceOf(wire), "write", address, count, static_cast<int>(-sent))
                                     : DescribeTransferFailure(PlaceOf(wire), "write", address, count, sent < 0 ? sent : 0));
  FWriteCycleFrom = FClock->Now();
  FLastPageAddress = address;
}

void TChipAccess::WritePages(uint32_t address, const uint8_t* data, uint32_t length, TChipJob& job,
                             TWriteTally& tally, const uint8_t* held) {
  struct TPiece {
    uint32_t at, count;
  };
  // The pieces to write first: the progress counts their bytes only.
  std::vector<TPiece> pieces;
  uint32_t total = 0;
  const uint32_t end = address + length;
  for (uint32_t cur = address; cur < end;) {
    const uint32_t n = std::min(PageBytes - cur % PageBytes, end - cur);
    const uint32_t offset = cur - address;
    if (!held || !std::equal(data + offset, data + offset + n, held + offset)) {
      pieces.push_back({cur, n});
      total += n;
    }
    cur += n;
  }
  if (pieces.empty()) return;
  OpenOrThrow();
  CheckPart(job);
  uint32_t done = 0;
  for (const TPiece& piece : pieces) {
    StopIfAsked(job);
    WriteBlock(piece.at, data + (piece.at - address), piece.count);
    if (tally.pages++ == 0) tally.first = piece.at;
    tally.bytes += piece.count;
    tally.last = piece.at + piece.count - 1;
    done += piece.count;
    job.Progress(TChipPhase::Writing, done, total);
  }
}

void TChipAccess::AwaitWriteCycle() {
  if (!FWriteCycleFrom) return;
  OpenOrThrow();
  const TWireAddress wire = Select(FLastPageAddress);
  // A one-byte read from the chip's own pointer: acknowledged only once the cycle is over, and it changes nothing.
  uint8_t ignored = 0;
  bool unfinishedCycle = false;
  const ssize_t got = AfterWriteCycle([&] { return FDevice->Read(FHandle, &ignored, 1); }, unfinishedCycle);
  if (got >= 0) return;
  throw TChipError(TChipErrorKind::TransferFailed,
                   unfinishedCycle ? DescribeUnfinishedLastWrite(PlaceOf(wire), FLastPageAddress, static_cast<int>(-got))
                                   : DescribeTransferFailure(PlaceOf(wire), "read", FLastPageAddress, 1, got));
}

void TChipAccess::Verify(const uint8_t* expected, uint32_t length, TChipJob& job, const uint8_t* before) {
  std::vector<uint8_t> back(length);
  Read(0, length, back.data(), job, TChipPhase::Verifying);
  uint32_t differing = 0;
  uint32_t first = 0;
  uint32_t changed = 0;
  for (uint32_t i = 0; i < length; ++i) {
    changed += back[i] != before[i];
    if (back[i] == expected[i]) continue;
    if (differing++ == 0) first = i;
  }
  if (differing > 0)
    throw TChipError(TChipErrorKind::VerifyMismatch,
                     DescribeVerifyFailure(first, expected[first], back[first], differing, FCapacity) +
                         DescribeHeldChange(changed));
}
