#include "chip_access.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "chip_addressing.h"
#include "chip_error.h"
#include "device_errors.h"
#include "page_wrap.h"
#include "write_cycle.h"

namespace {
// A read piece: about 0.1 s at 100 kHz, so progress and Stop stay timely, while
// the address write before each costs under 0.5%. Pieces start on multiples of
// it, so none runs over the end of a 24CM01's 64 KiB block, where its
// sequential read does not go on.
constexpr uint32_t ReadPieceBytes = 1024;
static_assert(0x10000 % ReadPieceBytes == 0);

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

std::string TChipAccess::MissingBlockHint(const TWireAddress& wire, ssize_t result) const {
  // Only a 24CM01 is read beyond its first chip address (a 24C16's counter runs through its blocks).
  if (wire.chipAddress == FPlace.address || !Refused(result)) return "";
  return DescribeMissingUpperBlock(PlaceOf(wire), FCapacity);
}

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
                                       : DescribeTransferFailure(PlaceOf(wire), "read", at, piece, sent < 0 ? sent : 0) +
                                             MissingBlockHint(wire, sent));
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
  uint8_t block[2 + MaxPageBytes];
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
  const uint32_t pageBytes = PageBytes(FCapacity, FPageSize);
  for (uint32_t cur = address; cur < end;) {
    const uint32_t n = std::min(pageBytes - cur % pageBytes, end - cur);
    const uint32_t offset = cur - address;
    if (!held || !std::equal(data + offset, data + offset + n, held + offset)) {
      pieces.push_back({cur, n});
      total += n;
    }
    cur += n;
  }
  if (pieces.empty()) return;
  OpenOrThrow();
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

void TChipAccess::Verify(const uint8_t* expected, uint32_t length, TChipJob& job) {
  std::vector<uint8_t> back(length);
  Read(0, length, back.data(), job, TChipPhase::Verifying);
  uint32_t differing = 0;
  uint32_t first = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (back[i] == expected[i]) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return;
  const uint32_t pageBytes = PageBytes(FCapacity, FPageSize);
  throw TChipError(TChipErrorKind::VerifyMismatch,
                   DescribeVerifyFailure(first, expected[first], back[first], differing, FCapacity, pageBytes,
                                         WrappedPageBytes(expected, back.data(), length, pageBytes)));
}
