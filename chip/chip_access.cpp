#include "chip_access.h"

#include <algorithm>

#include "chip_error.h"
#include "device_errors.h"
#include "number_text.h"

namespace {
// The kernel's i2c-dev driver hands out at most this much per read() call.
constexpr uint32_t MaxReadBytes = 8192;
constexpr uint32_t PageBytes = 16;
constexpr std::chrono::milliseconds WritePause{10};
}  // namespace

TChipAccess::TChipAccess(TChipPlace place, std::shared_ptr<TI2cDevice> device, std::shared_ptr<TClock> clock)
    : FPlace(std::move(place)), FDevice(std::move(device)), FClock(std::move(clock)) {}

TChipAccess::~TChipAccess() { Close(); }

void TChipAccess::Close() {
  if (FHandle >= 0) FDevice->Close(FHandle);
  FHandle = -1;
}

void TChipAccess::OpenOrThrow() {
  if (FHandle >= 0) return;
  const int fd = FDevice->Open(FPlace.devicePath);
  if (fd < 0) throw TChipError(TChipErrorKind::DeviceUnavailable, DescribeOpenFailure(FPlace.devicePath, -fd));
  const int bound = FDevice->BindAddress(fd, FPlace.address);
  if (bound < 0) {
    FDevice->Close(fd);
    throw TChipError(TChipErrorKind::DeviceUnavailable, DescribeBindFailure(FPlace.devicePath, FPlace.address, -bound));
  }
  FHandle = fd;
}

void TChipAccess::Read(uint32_t address, uint32_t length, uint8_t* out, TChipJob& job, TChipPhase phase) {
  OpenOrThrow();
  uint32_t done = 0;
  while (done < length) {
    const uint32_t at = address + done;
    const uint32_t chunk = std::min(length - done, MaxReadBytes);
    const uint8_t addressBytes[2] = {static_cast<uint8_t>((at >> 8) & 0xFF), static_cast<uint8_t>(at & 0xFF)};
    const ssize_t sent = FDevice->Write(FHandle, addressBytes, 2);
    if (sent != 2)
      throw TChipError(TChipErrorKind::TransferFailed,
                       DescribeTransferFailure(FPlace, "read", at, chunk, sent < 0 ? sent : 0));
    const ssize_t got = FDevice->Read(FHandle, out + done, chunk);
    if (got <= 0) throw TChipError(TChipErrorKind::TransferFailed, DescribeTransferFailure(FPlace, "read", at, chunk, got));
    // A short read goes on from the next address with a fresh address write.
    done += static_cast<uint32_t>(std::min<ssize_t>(got, chunk));
    job.Progress(phase, done, length);
  }
}

void TChipAccess::WriteBlock(uint32_t address, const uint8_t* data, uint32_t count) {
  OpenOrThrow();
  uint8_t block[2 + PageBytes];
  block[0] = static_cast<uint8_t>((address >> 8) & 0xFF);
  block[1] = static_cast<uint8_t>(address & 0xFF);
  std::copy(data, data + count, block + 2);
  const ssize_t sent = FDevice->Write(FHandle, block, count + 2);
  if (sent != static_cast<ssize_t>(count + 2))
    throw TChipError(TChipErrorKind::TransferFailed,
                     DescribeTransferFailure(FPlace, "write", address, count, sent < 0 ? sent : 0));
  // The chip is busy with its write cycle; this fixed pause is the only wait.
  FClock->Sleep(WritePause);
}

void TChipAccess::WritePages(uint32_t address, const uint8_t* data, uint32_t length, TChipJob& job,
                             TWriteTally& tally) {
  uint32_t cur = address;
  const uint32_t end = address + length;
  while (cur < end) {
    uint32_t n = PageBytes - (cur % PageBytes);
    if (cur + n > end) n = end - cur;
    WriteBlock(cur, data + (cur - address), n);
    if (tally.pages++ == 0) tally.first = cur;
    tally.bytes += n;
    tally.last = cur + n - 1;
    cur += n;
    job.Progress(TChipPhase::Writing, cur - address, length);
  }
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
  if (differing > 0)
    throw TChipError(TChipErrorKind::VerifyMismatch, DescribeVerifyFailure(first, expected[first], back[first], differing));
}
