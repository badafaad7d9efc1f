/*
 * Writes bytes to a chip in page-bounded pieces, then reads them all back, waiting out a busy chip
 * through one retry helper. A transfer that stays refused stops both loops, and the result is true
 * only when the bytes read back equal those given.
 */
#include "at24_model.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace {
// The driver's default largest transfer and its wait for a busy chip.
constexpr uint32_t IoLimitBytes = 128;
constexpr std::chrono::milliseconds RetryPause{1};
constexpr int Tries = 25;

// Runs transfer until the chip takes it whole; false when it never does.
bool Retried(TClock& clock, ssize_t size, const std::function<ssize_t()>& transfer) {
  for (int tried = 0; tried < Tries; ++tried) {
    if (transfer() == size) return true;
    clock.Sleep(RetryPause);
  }
  return false;
}
}  // namespace

bool At24WriteFile(TI2cDevice& device, TClock& clock, const TChipPlace& place, const std::vector<uint8_t>& bytes,
                   uint32_t pageBytes) {
  const int fd = device.Open(place.devicePath);
  if (fd < 0 || device.BindAddress(fd, place.address) < 0) return false;
  const auto size = static_cast<uint32_t>(bytes.size());
  bool ok = true;
  for (uint32_t at = 0; at < size && ok;) {
    // With pageBytes 32 and at 40, 32 - 8 leaves 24 bytes to the page's end; a longer write would
    // wrap round inside the page.
    const uint32_t n = std::min({pageBytes - at % pageBytes, size - at, IoLimitBytes});
    uint8_t block[2 + IoLimitBytes] = {static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(at)};
    std::copy_n(bytes.begin() + at, n, block + 2);
    ok = Retried(clock, 2 + n, [&] { return device.Write(fd, block, 2 + n); });
    at += n;
  }
  std::vector<uint8_t> back(size);
  for (uint32_t at = 0; at < size && ok;) {
    const uint32_t n = std::min(size - at, IoLimitBytes);
    const uint8_t address[] = {static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(at)};
    // Only setting the word address is retried, as the chip refuses it during a write cycle; the
    // read after it gets one try.
    ok = Retried(clock, 2, [&] { return device.Write(fd, address, 2); }) &&
         device.Read(fd, back.data() + at, n) == static_cast<ssize_t>(n);
    at += n;
  }
  device.Close(fd);
  return ok && back == bytes;
}
