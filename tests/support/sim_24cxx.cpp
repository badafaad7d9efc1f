/*
 * Plays the chip and its adapter behind the device calls, over a memory array, an address pointer
 * and a clock shared with the caller. A device must be opened and bound to a chip address before a
 * transfer succeeds. Write and Read ask TransferError whether the transfer is acknowledged, move
 * the data, and pass through Record, which spends the bus time and logs it. A stored page write
 * sets FBusyUntil, and transfers are refused until the clock gets there.
 */
#include "sim_24cxx.h"

#include <algorithm>
#include <cerrno>

namespace {
constexpr uint64_t ClocksPerByte = 9;
}  // namespace

TSim24Cxx::TPart TSim24Cxx::Datasheet(TEpromCapacity part) {
  switch (part) {
    case ec16: return {CapacityBytes[part], 16, 1, 8, false};
    case ec32:
    case ec64: return {CapacityBytes[part], 32, 2, 1, false};
    case ec128:
    case ec256: return {CapacityBytes[part], 64, 2, 1, false};
    case ec512: return {CapacityBytes[part], 128, 2, 1, false};
    case ec1024: return {CapacityBytes[part], 128, 2, 2, true};
  }
  return {};
}

// Memory starts at 0xFF throughout, as an erased EEPROM reads.
TSim24Cxx::TSim24Cxx(const TPart& part, std::shared_ptr<TClock> clock)
    : FMemory(part.memoryBytes, 0xFF),
      FPart(part),
      FClock(clock ? std::move(clock) : std::make_shared<TSimClock>()),
      FNackError(EREMOTEIO) {}

std::shared_ptr<TSim24Cxx> TSim24Cxx::For(TEpromCapacity part, std::shared_ptr<TClock> clock) {
  return std::make_shared<TSim24Cxx>(Datasheet(part), std::move(clock));
}

void TSim24Cxx::Fill(uint8_t value) { std::fill(FMemory.begin(), FMemory.end(), value); }

// The bytes must fit: at plus their number may not exceed the memory size.
void TSim24Cxx::Load(uint32_t at, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), FMemory.begin() + at);
}

std::vector<TSim24Cxx::TTransfer> TSim24Cxx::Taken(TKind kind) const {
  std::vector<TTransfer> taken;
  std::copy_if(FLog.begin(), FLog.end(), std::back_inserter(taken),
               [&](const TTransfer& t) { return t.kind == kind && t.result >= 0; });
  return taken;
}

std::vector<TSim24Cxx::TTransfer> TSim24Cxx::Writes() const { return Taken(TKind::Write); }

std::vector<TSim24Cxx::TTransfer> TSim24Cxx::Reads() const { return Taken(TKind::Read); }

int TSim24Cxx::Open(const std::string& path) {
  ++FOpens;
  if (path != FPlace.devicePath) return -ENOENT;
  if (FOpenError) return -FOpenError;
  // Numbers are not reused, so a descriptor from an earlier open gets EBADF.
  FOpenFd = FNextFd++;
  FBoundAddress = -1;
  FOpenedAtUs = FLastTransferEndUs = NowUs();
  return FOpenFd;
}

int TSim24Cxx::BindAddress(int fd, int address) {
  if (fd != FOpenFd) return -EBADF;
  if (address < 0 || address > 0x7F) return -EINVAL;
  ++FBinds;
  if (FBindError) return -FBindError;
  FBoundAddress = address;
  return 0;
}

int TSim24Cxx::Close(int fd) {
  if (fd != FOpenFd) return -EBADF;
  FOpenFd = -1;
  return 0;
}

bool TSim24Cxx::AnswersAtBound() const {
  // With a base of 0x50 and eight addresses this accepts 0x50 to 0x57. The unbound value -1 lies
  // below the base.
  return FBoundAddress >= FPlace.address && FBoundAddress < FPlace.address + FPart.chipAddresses;
}

int TSim24Cxx::TransferError(int fd) const {
  // The test for a negative fd matters because FOpenFd is -1 while closed, which would otherwise
  // match.
  if (fd < 0 || fd != FOpenFd) return EBADF;
  // The log size is the number of the coming transfer, as refused ones are logged too.
  if (!FPresent || !AnswersAtBound() || FLog.size() >= FNackFrom || FClock->Now() < FBusyUntil) return FNackError;
  return 0;
}

void TSim24Cxx::TakeBusTime(size_t bytes) {
  if (FBusHertz == 0) return;
  // At 400000 Hz a byte takes 22500 ns: the first sleeps 22 us and leaves 500 ns owed, the second
  // then sleeps 23 us and leaves none.
  FBusNanosOwed += bytes * ClocksPerByte * 1'000'000'000 / FBusHertz;
  FClock->Sleep(std::chrono::microseconds(FBusNanosOwed / 1000));
  FBusNanosOwed %= 1000;
}

ssize_t TSim24Cxx::Record(TTransfer transfer) {
  // A transfer nobody acknowledged ends after its address byte.
  TakeBusTime(transfer.result < 0 ? 1 : 1 + static_cast<size_t>(transfer.kind == TKind::Read ? transfer.result
                                                                                            : transfer.length));
  FLastTransferEndUs = NowUs();
  FLog.push_back(transfer);
  return transfer.result;
}

ssize_t TSim24Cxx::Write(int fd, const uint8_t* data, size_t count) {
  count = std::min(count, KernelTransferCap);
  const uint32_t wordBytes = FPart.wordAddressBytes;
  const bool addressed = count >= wordBytes;
  // The block bits come from the chip address.
  const uint32_t size = static_cast<uint32_t>(FMemory.size());
  const uint32_t blockBytes = size / FPart.chipAddresses;
  // An address below the base counts as block 0, keeping the arithmetic in range; TransferError
  // refuses that transfer below.
  const uint32_t block = static_cast<uint32_t>(std::max(FBoundAddress - FPlace.address, 0)) * blockBytes;
  uint32_t address = FPointer;
  // On a 24C16, with 256-byte blocks from 0x50, chip address 0x53 and word address 0x10 give 3 *
  // 256 + 16 = 784.
  if (addressed) address = (block + (wordBytes == 2 ? static_cast<uint32_t>(data[0] << 8 | data[1]) : data[0])) % size;
  TTransfer transfer{TKind::Write, FBoundAddress, address, count, NowUs(), static_cast<ssize_t>(count), {}};
  if (count > wordBytes) transfer.data.assign(data + wordBytes, data + count);
  if (const int error = TransferError(fd)) {
    transfer.result = -error;
    return Record(transfer);
  }
  if (!addressed) return Record(transfer);  // no complete address: the chip keeps its pointer

  FPointer = address;
  if (transfer.data.empty()) return Record(transfer);  // address only: the start of a read

  // Page write: the low address bits roll over inside the page.
  const uint32_t pageStart = FPointer - FPointer % FPart.pageBytes;
  // With 32-byte pages, four bytes written at 30 land at 30, 31, 0 and 1, and the pointer ends at
  // 2.
  uint32_t offset = FPointer % FPart.pageBytes;
  for (uint8_t byte : transfer.data) {
    if (!FWriteProtect) FMemory[pageStart + offset] = byte;
    offset = (offset + 1) % FPart.pageBytes;
  }
  FPointer = pageStart + offset;
  const ssize_t result = Record(transfer);
  // The cycle starts with the stop condition, once the bytes are in.
  if (!FWriteProtect) FBusyUntil = FClock->Now() + FWriteCycle;
  return result;
}

ssize_t TSim24Cxx::Read(int fd, uint8_t* data, size_t count) {
  TTransfer transfer{TKind::Read, FBoundAddress, FPointer, count, NowUs(), 0, {}};
  if (const int error = TransferError(fd)) {
    transfer.result = -error;
    return Record(transfer);
  }
  const size_t served = std::min({count, KernelTransferCap, FReadLimit});
  // A 24CM01 wraps at 65536, so after 65535 comes 0, and after 131071 comes 65536.
  const uint32_t wrap = FPart.readWrapsInBlock ? static_cast<uint32_t>(FMemory.size()) / FPart.chipAddresses
                                               : static_cast<uint32_t>(FMemory.size());
  for (size_t i = 0; i < served; ++i) {
    data[i] = FMemory[FPointer];
    FPointer = FPointer - FPointer % wrap + (FPointer + 1) % wrap;
  }
  transfer.result = static_cast<ssize_t>(served);
  return Record(transfer);
}
