/*
 * Turns an errno, a place and the transfer concerned into the failures that chip access throws,
 * and into the questions it asks before going on. DeviceFailure fills the fields they share; each
 * builder then words the detail and, where there is something to try, adds hints, the most
 * specific first. Errors arrive as positive errno values, except in TransferFailure, which takes
 * the transfer's raw result. The questions reuse the detail of the matching refusal, so both say
 * the same thing.
 */
#include "device_errors.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "block_addressed_probe.h"
#include "chip_addressing.h"
#include "number_text.h"
#include "option_names.h"
#include "write_cycle.h"

namespace {
constexpr char BusPathPrefix[] = "/dev/i2c-";

// N of /dev/i2c-N, or nothing for another path.
std::optional<int> BusNumber(const std::string& path) {
  const size_t prefix = std::strlen(BusPathPrefix);
  // One to four digits may follow the prefix, so the number stays at 9999 or below and cannot
  // overflow the int: /dev/i2c-12 gives 12, the bare prefix nothing.
  if (path.size() <= prefix || path.compare(0, prefix, BusPathPrefix) != 0 || path.size() > prefix + 4) return {};
  int bus = 0;
  for (size_t i = prefix; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return {};
    bus = bus * 10 + (path[i] - '0');
  }
  return bus;
}

// error is 0 where no system call failed, as when a question was declined. Hints stay empty for
// the caller to fill.
TFailure DeviceFailure(TFailureKind kind, const TChipPlace& place, int error, std::string detail) {
  TFailure failure;
  failure.kind = kind;
  failure.detail = std::move(detail);
  failure.devicePath = place.devicePath;
  failure.address = place.address;
  failure.osError = error;
  return failure;
}

std::string Bytes(uint64_t count) { return CountText(count) + (count == 1 ? " byte" : " bytes"); }

// direction is both the verb in the sentence and the test for from or on, so it has to be exactly
// read or write. The text ends in a colon and a space: the caller appends the cause.
std::string CouldNot(const TChipPlace& place, const char* direction, uint32_t address, size_t count) {
  const bool reading = std::strcmp(direction, "read") == 0;
  return std::string("Could not ") + direction + " " + Bytes(count) + " at address " + AddressText(address) +
         (reading ? " from " : " on ") + place.devicePath + ": ";
}

std::string ChipText(const TChipPlace& place) { return EepromAddressText(place.address); }

// The count is printed as ms, so the text relies on WriteCycleLimit being in milliseconds.
std::string CycleWait(int error) {
  return "it refused every transfer for " + std::to_string(WriteCycleLimit.count()) + " ms after the write (" +
         std::strerror(error) + ").";
}
}  // namespace

// busNineSetting is spliced in straight after the words bus 9, so it brings its own leading space
// or punctuation.
std::string EnableBusText(const std::string& path, const std::string& busNineSetting) {
  // On a Raspberry Pi bus 0 is the HAT's ID bus and bus 1 the GPIO header's.
  const std::optional<int> bus = BusNumber(path);
  // With bus 0 not the kernel's, the platform's own tools reach the ID pins as bus 9.
  if (bus == 0)
    return "I2C bus 0 is not there: load i2c-dev (sudo modprobe i2c-dev); or use bus 9" + busNineSetting +
           ", made first if ls /dev/i2c-9 finds none (sudo dtoverlay i2c-gpio i2c_gpio_sda=0 i2c_gpio_scl=1 bus=9, no "
           "reboot); or add dtparam=i2c_vc=on to config.txt, then reboot.";
  if (bus == 1) return "I2C bus 1 is not enabled: add dtparam=i2c_arm=on to config.txt, then reboot.";
  // OpenFailure takes the empty text to mean that there is no advice on enabling this bus.
  return "";
}

std::string ClientName(const std::string& path, int address) {
  const std::optional<int> bus = BusNumber(path);
  return bus ? I2cClientName(*bus, address) : "";
}

TFailure OpenFailure(const std::string& path, int error) {
  // The bus failed to open before any chip was addressed, hence -1 for the address.
  TFailure failure = DeviceFailure(TFailureKind::DeviceUnavailable, {path, -1}, error,
                                   "Could not open " + path + ": " + std::strerror(error) + ".");
  switch (error) {
    case ENOENT:
    case ENODEV:
      // A missing bus 0 or 1 can be enabled; for a missing /dev/i2c-7, or a path without a bus
      // number, choosing another device is the hint.
      failure.hints.push_back(EnableBusText(path).empty() ? THint::ChooseDevice : THint::EnableBus);
      break;
    case EACCES:
    case EPERM: failure.hints.push_back(THint::Permission); break;
    default: break;
  }
  failure.hints.push_back(THint::CheckConnection);
  return failure;
}

TFailure BindFailure(const TChipPlace& place, int chipAddress, int error) {
  TFailure failure = DeviceFailure(TFailureKind::DeviceUnavailable, {place.devicePath, chipAddress}, error,
                                   "Could not select address " + EepromAddressText(chipAddress) + " on " +
                                       place.devicePath + ": " + std::strerror(error) + ".");
  // A driver bound to a 24C16 holds all eight of its addresses from the first one.
  if (error == EBUSY) {
    // The detail still names the address that was refused, but the failure carries the base: with
    // a 24C16 at 0x50 refused at 0x53, failure.address becomes 0x50.
    failure.address = place.address;
    failure.hints.push_back(THint::AddressBusy);
  }
  failure.hints.push_back(THint::CheckConnection);
  return failure;
}

TFailure BaseAddressConflict(const TChipPlace& place, TEpromCapacity part) {
  const std::string unreachable = "so it cannot be reached at " + ChipText(place) + " on " + place.devicePath + ".";
  // Only the 24C16 and the 24CM01 get here from OpenOrThrow: the other parts have one block, which
  // fits at every base. A 24CM01 at 0x51 is refused, at 0x52 it is not.
  const bool blocks16 = part == ec16;
  TFailure failure = DeviceFailure(
      TFailureKind::DeviceUnavailable, place, 0,
      std::string("A ") + PartName(part) +
          (blocks16 ? " answers at all eight addresses 0x50 to 0x57 (they carry its address bits 8 to 10), "
                    : " answers at an even address and the next (the second carries its address bit 16), ") +
          unreachable);
  failure.hints.push_back(blocks16 ? THint::ChooseAddress : THint::ChooseEvenAddress);
  return failure;
}

TFailure TransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                         ssize_t result) {
  const bool reading = std::strcmp(direction, "read") == 0;
  std::string text = CouldNot(place, direction, address, count);
  // Zero or more is a count that fell short, not an errno, so osError stays 0 and no hint is
  // given. Callers pass data bytes only, with the word address already taken off.
  if (result >= 0) {
    TFailure failure = DeviceFailure(TFailureKind::TransferFailed, place, 0,
                                     text + "the device " + (reading ? "returned " : "took ") +
                                         std::to_string(result) + " of them.");
    // Part of a page on the wire: the chip may or may not have stored it.
    if (!reading && result > 0) failure.chip = TChipState::Unknown;
    return failure;
  }
  const int error = static_cast<int>(-result);
  text += std::string(std::strerror(error)) + ".";
  std::vector<THint> hints;
  if (error == EIO) {
    // Not a missing acknowledge: the adapter saw the bus itself fail.
    text += " The bus reported an I/O error at " + ChipText(place) + ".";
    hints.push_back(THint::CheckBoard);
  } else if (error == EREMOTEIO || error == ENXIO) {
    text += reading ? " No chip acknowledged at " + ChipText(place) + "."
                    : " No acknowledge from " + ChipText(place) + ": no chip there, or a write-protected chip refusing data.";
    hints.push_back(THint::CheckBoard);
    // Write protection does not keep a chip from acknowledging a read, so only a refused write
    // suggests it.
    if (!reading) hints.push_back(THint::WriteProtect);
  }
  hints.push_back(THint::CheckConnection);
  TFailure failure = DeviceFailure(TFailureKind::TransferFailed, place, error, text);
  failure.hints = std::move(hints);
  return failure;
}

// refused must carry the chip address that did not answer, not the base: for a 24CM01 at 0x50 that
// is 0x51, which the added sentence names as the upper half. The kind and osError stay as they
// were.
TFailure MissingUpperBlock(TFailure refused, TEpromCapacity part) {
  refused.detail += std::string(" A ") + PartName(part) + " keeps its upper half at " +
                    EepromAddressText(refused.address) + ": the chip may be smaller than the " + PartName(part) +
                    " chosen.";
  // The chip answered at its first address: the board is there.
  refused.hints = {THint::ChooseCapacity};
  return refused;
}

// direction, address and count describe the transfer that was kept waiting, not the page write
// that started the cycle, so a read can fail this way too.
TFailure UnfinishedWriteCycle(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                              int error) {
  return DeviceFailure(TFailureKind::TransferFailed, place, error,
                       CouldNot(place, direction, address, count) + "the chip at " + ChipText(place) +
                           " did not finish its write cycle: " + CycleWait(error));
}

// Used when nothing but the wait itself was under way: with no later transfer to name, the text
// gives the address of the last page written.
TFailure UnfinishedLastWrite(const TChipPlace& place, uint32_t writeAddress, int error) {
  return DeviceFailure(TFailureKind::TransferFailed, place, error,
                       "The chip at " + ChipText(place) + " on " + place.devicePath +
                           " did not finish the write cycle after the write at address " + AddressText(writeAddress) +
                           ": " + CycleWait(error));
}

// The detail leaves place out, which lets BlockAddressedQuestion pass an empty one and take only
// the text.
TFailure BlockAddressedPart(const TChipPlace& place) {
  return DeviceFailure(TFailureKind::Declined, place, 0,
                       std::string("This looks like a ") + PartName(ec16) + " (it answers at " +
                           HexByteText(BlockOnlyFirst) + "\u2013" + HexByteText(BlockOnlyLast) + "); choose " +
                           PartName(ec16) + ".");
}

TFailure PageLargerThanPart(const TChipPlace& place, TEpromCapacity part, uint32_t pageBytes) {
  const uint32_t largest = LargestPageBytes(part);
  TFailure failure = DeviceFailure(TFailureKind::Declined, place, 0,
                                   "A " + std::string(PartName(part)) + " has pages of at most " +
                                       std::to_string(largest) + " bytes: " + std::to_string(pageBytes) +
                                       "-byte page writes would wrap inside its pages.");
  // The failure carries the size that would fit, not the one asked for: 64-byte writes to a part
  // with pages of at most 32 bytes leave 32 here.
  failure.pageBytes = largest;
  failure.hints.push_back(THint::ChoosePageSize);
  return failure;
}

std::string PageLargerThanPartQuestion(TEpromCapacity part, uint32_t pageBytes) {
  // Only the detail is used, and it names no place, so a default one will do.
  return PageLargerThanPart({}, part, pageBytes).detail + " Write " + std::to_string(pageBytes) +
         "-byte pages all the same?";
}

std::string BlockAddressedQuestion(TEpromCapacity chosen) {
  return BlockAddressedPart({}).detail + " Go on as a " + PartName(chosen) + " anyway? A " + PartName(ec16) +
         " takes a two-byte address's second byte as data, so even a read would overwrite its bytes.";
}
