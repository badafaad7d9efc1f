#include "sim_24cxx.h"

#include <algorithm>
#include <cerrno>

TSim24Cxx::TSim24Cxx(uint32_t memoryBytes, uint32_t pageBytes, std::shared_ptr<TClock> clock)
    : FMemory(memoryBytes, 0xFF), FPageBytes(pageBytes), FClock(clock ? std::move(clock) : std::make_shared<TSimClock>()) {}

std::shared_ptr<TSim24Cxx> TSim24Cxx::For(TEpromCapacity capacity) {
  static const uint32_t pageBytes[] = {16, 32, 32, 64, 64, 128};
  return std::make_shared<TSim24Cxx>(CapacityBytes[capacity], pageBytes[capacity]);
}

void TSim24Cxx::Fill(uint8_t value) { std::fill(FMemory.begin(), FMemory.end(), value); }

void TSim24Cxx::Load(uint32_t at, const std::vector<uint8_t>& bytes) {
  std::copy(bytes.begin(), bytes.end(), FMemory.begin() + at);
}

std::vector<TSim24Cxx::TTransfer> TSim24Cxx::Writes() const {
  std::vector<TTransfer> writes;
  std::copy_if(FLog.begin(), FLog.end(), std::back_inserter(writes),
               [](const TTransfer& t) { return t.kind == TKind::Write; });
  return writes;
}

std::vector<TSim24Cxx::TTransfer> TSim24Cxx::Reads() const {
  std::vector<TTransfer> reads;
  std::copy_if(FLog.begin(), FLog.end(), std::back_inserter(reads),
               [](const TTransfer& t) { return t.kind == TKind::Read; });
  return reads;
}

int TSim24Cxx::Open(const std::string& path) {
  ++FOpens;
  if (path != DefaultDevicePath) return -ENOENT;
  if (FOpenError) return -FOpenError;
  FOpenFd = FNextFd++;
  FBoundAddress = -1;
  return FOpenFd;
}

int TSim24Cxx::BindAddress(int fd, int address) {
  if (fd != FOpenFd) return -EBADF;
  if (FBindError) return -FBindError;
  FBoundAddress = address;
  return 0;
}

int TSim24Cxx::Close(int fd) {
  if (fd != FOpenFd) return -EBADF;
  FOpenFd = -1;
  return 0;
}

int TSim24Cxx::TransferError(int fd) const {
  if (fd < 0 || fd != FOpenFd) return EBADF;
  // Nothing answers at another address; the chip ignores its address during the write cycle.
  if (FBoundAddress != DefaultEepromAddress || FLog.size() >= FNackFrom || NowUs() < FBusyUntilUs) return EREMOTEIO;
  return 0;
}

ssize_t TSim24Cxx::Record(TTransfer transfer) {
  FLog.push_back(transfer);
  return transfer.result;
}

ssize_t TSim24Cxx::Write(int fd, const uint8_t* data, size_t count) {
  count = std::min(count, KernelTransferCap);
  const uint32_t address = count >= 2 ? static_cast<uint32_t>(data[0] << 8 | data[1]) : FPointer;
  TTransfer transfer{TKind::Write, address, count, NowUs(), static_cast<ssize_t>(count), {}};
  if (count > 2) transfer.data.assign(data + 2, data + count);
  if (const int error = TransferError(fd)) {
    transfer.result = -error;
    return Record(transfer);
  }
  if (count < 2) return Record(transfer);  // no complete address: the chip keeps its pointer

  const uint32_t size = static_cast<uint32_t>(FMemory.size());
  FPointer = address % size;
  if (count == 2) return Record(transfer);  // address only: the start of a read

  // Page write: the low address bits roll over inside the page.
  const uint32_t pageStart = FPointer - FPointer % FPageBytes;
  uint32_t offset = FPointer % FPageBytes;
  for (size_t i = 2; i < count; ++i) {
    if (!FWriteProtect) FMemory[pageStart + offset] = data[i];
    offset = (offset + 1) % FPageBytes;
  }
  FPointer = pageStart + offset;
  if (!FWriteProtect) FBusyUntilUs = NowUs() + WriteCycleUs;
  return Record(transfer);
}

ssize_t TSim24Cxx::Read(int fd, uint8_t* data, size_t count) {
  TTransfer transfer{TKind::Read, FPointer, count, NowUs(), 0, {}};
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
