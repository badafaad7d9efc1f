#include "chip_access.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "block_addressed_probe.h"
#include "chip_addressing.h"
#include "device_errors.h"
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
  FPartChecked = false;  // the next open may find another board
}

void TChipAccess::SetPlace(const TChipPlace& place) {
  Close();
  FPlace = place;
  FWriteCycleFrom.reset();
}

void TChipAccess::OpenOrThrow() {
  if (!BaseAddressFits(FCapacity, FPlace.address))
    throw TFailed(BaseAddressConflict(FPlace, FCapacity));
  if (FHandle >= 0) return;
  const int fd = FDevice->Open(FPlace.devicePath);
  if (fd < 0) throw TFailed(OpenFailure(FPlace.devicePath, -fd));
  FHandle = fd;
  FBoundAddress = -1;
}

void TChipAccess::CheckPart(TChipJob& job) {
  if (FPartChecked || WireAddress(FCapacity, FPlace.address, 0).wordByteCount != 2) return;
  const bool blockAddressed = AnswersLikeA24C16(*FDevice, FHandle, FPlace.address);
  FBoundAddress = -1;  // the probe bound other addresses
  if (blockAddressed && !job.Confirm(BlockAddressedQuestion(FCapacity)))
    throw TFailed(BlockAddressedPart(FPlace));
  FPartChecked = true;
}

void TChipAccess::CheckPageSize(TChipJob& job) {
  const uint32_t pageBytes = PageBytes(FCapacity, FPageSize);
  if (FPageSizeConfirmed || pageBytes <= LargestPageBytes(FCapacity)) return;
  if (!job.Confirm(PageLargerThanPartQuestion(FCapacity, pageBytes)))
    throw TFailed(PageLargerThanPart(FPlace, FCapacity, pageBytes));
  FPageSizeConfirmed = true;
}

bool TChipAccess::Acknowledges() {
  OpenOrThrow();
  Select(0);
  uint8_t ignored = 0;
  return FDevice->Read(FHandle, &ignored, 1) == 1;
}

TWireAddress TChipAccess::Select(uint32_t address) {
  const TWireAddress wire = WireAddress(FCapacity, FPlace.address, address);
  if (wire.chipAddress != FBoundAddress) {
    const int bound = FDevice->BindAddress(FHandle, wire.chipAddress);
    if (bound < 0)
      throw TFailed(BindFailure(FPlace, wire.chipAddress, -bound));
    FBoundAddress = wire.chipAddress;
  }
  return wire;
}

TChipPlace TChipAccess::PlaceOf(const TWireAddress& wire) const { return {FPlace.devicePath, wire.chipAddress}; }

TFailure TChipAccess::ReadRefused(const TWireAddress& wire, uint32_t address, uint32_t count, ssize_t result) const {
  TFailure failure = TransferFailure(PlaceOf(wire), "read", address, count, result < 0 ? result : 0);
  // Only a 24CM01 is read beyond its first chip address (a 24C16's counter runs through its blocks).
  if (wire.chipAddress != FPlace.address && Refused(result)) return MissingUpperBlock(std::move(failure), FCapacity);
  return failure;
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
  throw TFailed(FailureOf(TFailureKind::Cancelled, "Stopped when asked to."));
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
      throw TFailed(unfinishedCycle ? UnfinishedWriteCycle(PlaceOf(wire), "read", at, piece, static_cast<int>(-sent))
                                    : ReadRefused(wire, at, piece, sent));
    const ssize_t got = FDevice->Read(FHandle, out + done, piece);
    if (got <= 0)
      throw TFailed(TransferFailure(PlaceOf(wire), "read", at, piece, got));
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
    // A short count tells the data bytes that went, after the word address.
    throw TFailed(unfinishedCycle
                      ? UnfinishedWriteCycle(PlaceOf(wire), "write", address, count, static_cast<int>(-sent))
                      : TransferFailure(PlaceOf(wire), "write", address, count,
                                        sent < 0 ? sent : std::max<ssize_t>(0, sent - wire.wordByteCount)));
  FWriteCycleFrom = FClock->Now();
  FLastPageAddress = address;
}

std::vector<TChipAccess::TPiece> TChipAccess::Pieces(uint32_t address, const uint8_t* data, uint32_t length,
                                                    const uint8_t* held) const {
  std::vector<TPiece> pieces;
  const uint32_t end = address + length;
  const uint32_t pageBytes = PageBytes(FCapacity, FPageSize);
  for (uint32_t cur = address; cur < end;) {
    const uint32_t n = std::min(pageBytes - cur % pageBytes, end - cur);
    const uint32_t offset = cur - address;
    if (!held || !std::equal(data + offset, data + offset + n, held + offset)) pieces.push_back({cur, n});
    cur += n;
  }
  return pieces;
}

TWriteTally TChipAccess::PlannedWrites(uint32_t address, const uint8_t* data, uint32_t length,
                                       const uint8_t* held) const {
  TWriteTally planned;
  for (const TPiece& piece : Pieces(address, data, length, held)) Count(planned, piece);
  return planned;
}

void TChipAccess::Count(TWriteTally& tally, const TPiece& piece) {
  if (tally.pages++ == 0) tally.first = piece.at;
  tally.bytes += piece.count;
  tally.last = piece.at + piece.count - 1;
}

void TChipAccess::WritePages(uint32_t address, const uint8_t* data, uint32_t length, TChipJob& job,
                             TWriteTally& tally, const uint8_t* held) {
  // The pieces to write first: the progress counts their bytes only.
  const std::vector<TPiece> pieces = Pieces(address, data, length, held);
  uint32_t total = 0;
  for (const TPiece& piece : pieces) total += piece.count;
  if (pieces.empty()) return;
  CheckPageSize(job);
  OpenOrThrow();
  CheckPart(job);
  uint32_t done = 0;
  for (const TPiece& piece : pieces) {
    StopIfAsked(job);
    WriteBlock(piece.at, data + (piece.at - address), piece.count);
    Count(tally, piece);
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
  throw TFailed(unfinishedCycle ? UnfinishedLastWrite(PlaceOf(wire), FLastPageAddress, static_cast<int>(-got))
                                : TransferFailure(PlaceOf(wire), "read", FLastPageAddress, 1, got));
}
