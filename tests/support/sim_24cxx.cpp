#include "sim_24cxx.h"

#include <algorithm>
#include <cerrno>

TSim24Cxx::TSim24Cxx(uint32_t memoryBytes, uint32_t pageBytes, std::shared_ptr<TClock> clock)
    : FMemory(memoryBytes, 0xFF),
      FPageBytes(pageBytes),
      FClock(clock ? std::move(clock) : std::make_shared<TSimClock>()),
      FNackError(EREMOTEIO) {}

std::shared_ptr<TSim24Cxx> TSim24Cxx::For(TEpromCapacity part, std::shared_ptr<TClock> clock) {
  static const uint32_t pageBytes[] = {16, 32, 32, 64, 64, 128};
  auto chip = std::make_shared<TSim24Cxx>(CapacityBytes[part], pageBytes[part], std::move(clock));
  if (part == ec16) chip->FWordAddressBytes = 1;
  return chip;
}

void TSim24Cxx::Fill(uint8_t value) { std::fill(FMemory.begin(), FMemory.end(), value); }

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
  FOpenFd = FNextFd++;
  FBoundAddress = -1;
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
  // The 24C16 uses the three low bits of its chip address for the block.
  const int blocks = FWordAddressBytes == 1 ? 8 : 1;
  return FBoundAddress >= FPlace.address && FBoundAddress < FPlace.address + blocks;
}

int TSim24Cxx::TransferError(int fd) const {
  if (fd < 0 || fd != FOpenFd) return EBADF;
  if (!FPresent || !AnswersAtBound() || FLog.size() >= FNackFrom || FClock->Now() < FBusyUntil) return FNackError;
  return 0;
}

ssize_t TSim24Cxx::Record(TTransfer transfer) {
  FLog.push_back(transfer);
  return transfer.result;
}

ssize_t TSim24Cxx::Write(int fd, const uint8_t* data, size_t count) {
  count = std::min(count, KernelTransferCap);
  const bool addressed = count >= FWordAddressBytes;
  // The block bits of a 24C16 come from the chip address.
  const uint32_t block = static_cast<uint32_t>(std::max(FBoundAddress - FPlace.address, 0)) << 8;
  uint32_t address = FPointer;
  if (addressed) address = FWordAddressBytes == 2 ? static_cast<uint32_t>(data[0] << 8 | data[1]) : block | data[0];
  TTransfer transfer{TKind::Write, FBoundAddress, address, count, NowUs(), static_cast<ssize_t>(count), {}};
  if (count > FWordAddressBytes) transfer.data.assign(data + FWordAddressBytes, data + count);
  if (const int error = TransferError(fd)) {
    transfer.result = -error;
    return Record(transfer);
  }
  if (!addressed) return Record(transfer);  // no complete address: the chip keeps its pointer

  const uint32_t size = static_cast<uint32_t>(FMemory.size());
  FPointer = address % size;
  if (transfer.data.empty()) return Record(transfer);  // address only: the start of a read

  // Page write: the low address bits roll over inside the page.
  const uint32_t pageStart = FPointer - FPointer % FPageBytes;
  uint32_t offset = FPointer % FPageBytes;
  for (uint8_t byte : transfer.data) {
    if (!FWriteProtect) FMemory[pageStart + offset] = byte;
    offset = (offset + 1) % FPageBytes;
  }
  FPointer = pageStart + offset;
  if (!FWriteProtect) FBusyUntil = FClock->Now() + FWriteCycle;
  return Record(transfer);
}

ssize_t TSim24Cxx::Read(int fd, uint8_t* data, size_t count) {
  TTransfer transfer{TKind::Read, FBoundAddress, FPointer, count, NowUs(), 0, {}};
  if (const int error = TransferError(fd)) {
    transfer.result = -error;
    return Record(transfer);
  }
  const size_t served = std::min({count, KernelTransferCap, FReadLimit});
  const uint32_t size = static_cast<uint32_t>(FMemory.size());
  for (size_t i = 0; i < served; ++i) {
    data[i] = FMemory[FPointer];
    FPointer = (FPointer + 1) % size;  // sequential read wraps at the end of memory
  }
  transfer.result = static_cast<ssize_t>(served);
  return Record(transfer);
}
