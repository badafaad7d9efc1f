// Moving bytes between the image and the 24Cxx chip.
#include <algorithm>

#include "device_errors.h"
#include "hat_eeprom_ctlr.h"
#include "operation_failure.h"

namespace {
// The kernel's i2c-dev driver hands out at most this much per read() call.
constexpr uint32_t MaxReadBytes = 8192;
// A page is one more than its mask, so address & PageMask is the offset within a page; this needs
// a power of two.
constexpr uint32_t PageBytes = PageMask + 1;
}  // namespace

// Opens the device on first use and does nothing while a handle is held. FHandle is set only once
// the address is bound, so later calls never use a half-prepared descriptor.
void THat_eeprom_ctlr::OpenOrThrow() {
  if (FHandle >= 0) return;
  const int fd = FDevice->Open(I2CDevicePath);
  if (fd < 0) throw TOperationFailure(DescribeOpenFailure(I2CDevicePath, -fd));
  const int bound = FDevice->BindAddress(fd, EepromI2CAddress);
  if (bound < 0) {
    // FHandle does not hold fd yet, so nothing else would close it.
    FDevice->Close(fd);
    throw TOperationFailure(DescribeBindFailure(I2CDevicePath, EepromI2CAddress, -bound));
  }
  FHandle = fd;
}

// Reads in chunks, each preceded by an address write; 20000 bytes take at least three: 8192, 8192
// and 3616. out must have room for length bytes, and on a throw may be partly filled.
void THat_eeprom_ctlr::ReadRange(uint32_t address, uint32_t length, uint8_t* out) {
  OpenOrThrow();
  uint32_t done = 0;
  while (done < length) {
    const uint32_t at = address + done;
    const uint32_t chunk = std::min(length - done, MaxReadBytes);
    FAddrValue.addrHi() = static_cast<uint8_t>((at >> 8) & 0xFF);
    FAddrValue.addrLo() = static_cast<uint8_t>(at & 0xFF);
    // Only the two address bytes are sent; a third would be taken by the chip as data to store.
    const ssize_t sent = FDevice->Write(FHandle, FAddrValue.bytes.data(), 2);
    if (sent != 2) throw TOperationFailure(DescribeTransferFailure(I2CDevicePath, "read", at, chunk, sent < 0 ? sent : 0));
    const ssize_t got = FDevice->Read(FHandle, out + done, chunk);
    // Zero bytes counts as a failure too, otherwise the loop would never advance.
    if (got <= 0) throw TOperationFailure(DescribeTransferFailure(I2CDevicePath, "read", at, chunk, got));
    // A short read goes on from the next address with a fresh address write.
    done += static_cast<uint32_t>(std::min<ssize_t>(got, chunk));
  }
}

// Sends the address and data as one transfer. The bytes must stay within one page, because a 24Cxx
// wraps to the page start instead of moving on; count must not exceed PageBytes, the room in
// block.
void THat_eeprom_ctlr::WriteBlock(uint32_t address, const uint8_t* data, uint32_t count) {
  OpenOrThrow();
  uint8_t block[2 + PageBytes];
  block[0] = static_cast<uint8_t>((address >> 8) & 0xFF);
  block[1] = static_cast<uint8_t>(address & 0xFF);
  std::copy(data, data + count, block + 2);
  const ssize_t sent = FDevice->Write(FHandle, block, count + 2);
  if (sent != static_cast<ssize_t>(count + 2))
    throw TOperationFailure(DescribeTransferFailure(I2CDevicePath, "write", address, count, sent < 0 ? sent : 0));
  // The chip is busy with its write cycle; this fixed pause is the only wait.
  FSleeper(WritePauseMs);
}

// Splits a range at page boundaries. image points to the byte for chip address 0, not to the first
// byte to write.
void THat_eeprom_ctlr::WritePages(uint32_t address, uint32_t length, const uint8_t* image) {
  uint32_t cur = address;
  const uint32_t end = address + length;
  try {
    while (cur < end) {
      // Runs up to the next page boundary: with a mask of 31, address 50 gives 32 - 18 = 14 bytes,
      // ending at 64. Later blocks start on a boundary.
      uint32_t n = PageBytes - (cur & PageMask);
      if (cur + n > end) n = end - cur;
      WriteBlock(cur, image + cur, n);
      cur += n;
    }
  } catch (const TOperationFailure& failure) {
    // cur moves only after WriteBlock returns, so the count covers completed blocks only.
    const std::string changed = cur == address ? " The chip was not changed."
                                               : " The chip was changed: " + std::to_string(cur - address) +
                                                     " bytes from " + AddressText(address) + " were written.";
    // Passes on the message of the inner failure along with the longer text.
    throw TOperationFailure(failure.what() + changed, failure.message);
  }
}

void THat_eeprom_ctlr::VerifyChip(const uint8_t* expected, uint32_t length) {
  TEpromBuffer back(length);
  try {
    ReadRange(0, length, back.data());
  } catch (const TOperationFailure& failure) {
    // Carries the read message, so that a failed read-back is told apart from a failed write.
    throw TOperationFailure(std::string("The chip was written, but reading it back failed: ") + failure.what(),
                            msg::ReadArray);
  }
  uint32_t differing = 0;
  uint32_t first = 0;
  for (uint32_t i = 0; i < length; ++i) {
    if (back[i] == expected[i]) continue;
    // Keeps the first offset only: differences at 5 and 9 leave first at 5 and differing at 2.
    if (differing++ == 0) first = i;
  }
  if (differing > 0) throw TOperationFailure(DescribeVerifyFailure(first, expected[first], back[first], differing));
}

uint8_t THat_eeprom_ctlr::ReadValue(uint16_t address) {
  // Cleared first, so that a failed read returns 0 and not the byte of an earlier operation.
  FAddrValue.value() = 0;
  Guarded(msg::ReadValue, [&] { ReadRange(address, 1, &FAddrValue.value()); });
  return FAddrValue.value();
}

void THat_eeprom_ctlr::WriteValue(uint16_t address, uint8_t value) {
  Guarded(msg::WriteValue, [&] {
    FAddrValue.addrHi() = static_cast<uint8_t>(address >> 8);
    FAddrValue.addrLo() = static_cast<uint8_t>(address & 0xFF);
    FAddrValue.value() = value;
    WriteBlock(address, &FAddrValue.value(), 1);
  });
}

void THat_eeprom_ctlr::ReadArray(uint16_t address, TEpromBuffer& data, uint16_t length) {
  Guarded(msg::ReadArray, [&] {
    // Into a fresh array: a failed read must not leave half-stale bytes behind.
    TEpromBuffer fresh(length);
    ReadRange(address, length, fresh.data());
    data = std::move(fresh);
  });
}

void THat_eeprom_ctlr::WriteArray(uint16_t address, uint16_t length, const TEpromBuffer& image) {
  Guarded(msg::WriteArray, [&] {
    if (static_cast<uint32_t>(address) + length > image.size())
      throw TOperationFailure("Nothing written: the range " + AddressText(address) + " + " + std::to_string(length) +
                              " lies beyond the image of " + std::to_string(image.size()) + " bytes.");
    WritePages(address, length, image.data());
  });
}

void THat_eeprom_ctlr::ReadEeprom() {
  Guarded(msg::ReadArray, [&] {
    auto fresh = std::make_shared<TEpromBuffer>(FBuffer->size());
    ReadRange(0, static_cast<uint32_t>(fresh->size()), fresh->data());
    // Swapped in only after the whole read succeeded; a failure leaves the old image in place.
    FBuffer = std::move(fresh);
  });
}

void THat_eeprom_ctlr::FlashEeprom() {
  Guarded(msg::WriteArray, [&] {
    // Shares ownership, so the writes and the check use the same array even if FBuffer is
    // replaced.
    const std::shared_ptr<const TEpromBuffer> image = FBuffer;
    const auto length = static_cast<uint32_t>(image->size());
    WritePages(0, length, image->data());
    VerifyChip(image->data(), length);
  });
}

void THat_eeprom_ctlr::BlankEeprom() {
  Guarded(msg::BlankEeprom, [&] {
    // 0xFF is the erased state; the image size decides how much of the chip is blanked.
    const TEpromBuffer blank(FBuffer->size(), 0xFF);
    const auto length = static_cast<uint32_t>(blank.size());
    WritePages(0, length, blank.data());
    VerifyChip(blank.data(), length);
  });
}
