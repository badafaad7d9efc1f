#include "device_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "block_addressed_probe.h"
#include "capacity_caption.h"
#include "number_text.h"
#include "write_cycle.h"

namespace {
constexpr char BusPathPrefix[] = "/dev/i2c-";

// N of /dev/i2c-N, or nothing for another path.
std::optional<int> BusNumber(const std::string& path) {
  const size_t prefix = std::strlen(BusPathPrefix);
  if (path.size() <= prefix || path.compare(0, prefix, BusPathPrefix) != 0 || path.size() > prefix + 4) return {};
  int bus = 0;
  for (size_t i = prefix; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return {};
    bus = bus * 10 + (path[i] - '0');
  }
  return bus;
}

std::string MissingBusHint(const std::string& path) {
  const std::optional<int> bus = BusNumber(path);
  // On a Raspberry Pi bus 0 is the HAT's ID bus and bus 1 the GPIO header's.
  if (bus == 0) return " I2C bus 0 is not enabled: add dtparam=i2c_vc=on to config.txt, then reboot.";
  if (bus == 1) return " I2C bus 1 is not enabled: add dtparam=i2c_arm=on to config.txt, then reboot.";
  return " Check the bus number (ls /dev/i2c-*) and that the i2c-dev module is loaded (sudo modprobe i2c-dev).";
}

std::string OpenHint(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
      return MissingBusHint(path);
    case EACCES:
    case EPERM:
      return " Run as root, or join the i2c group (sudo adduser $USER i2c) and log in again.";
    default:
      return "";
  }
}

// The kernel's name of the client at address on the bus: "0-0050".
std::string ClientName(int bus, int address) {
  char name[24];
  std::snprintf(name, sizeof name, "%d-%04x", bus, address);
  return name;
}

std::string DriverHint(const TChipPlace& place) {
  const std::string owner = " A kernel driver such as at24 owns " + HexByteText(static_cast<uint8_t>(place.address));
  const std::optional<int> bus = BusNumber(place.devicePath);
  if (!bus) return owner + ": unbind it from /sys/bus/i2c/drivers/at24 or remove its overlay.";
  return owner + ": unbind it (echo " + ClientName(*bus, place.address) +
         " | sudo tee /sys/bus/i2c/drivers/at24/unbind) or remove its overlay.";
}

std::string Bytes(uint64_t count) { return CountText(count) + (count == 1 ? " byte" : " bytes"); }

std::string CouldNot(const TChipPlace& place, const char* direction, uint32_t address, size_t count) {
  const bool reading = std::strcmp(direction, "read") == 0;
  return std::string("Could not ") + direction + " " + Bytes(count) + " at address " + AddressText(address) +
         (reading ? " from " : " on ") + place.devicePath + ": ";
}

std::string ChipText(const TChipPlace& place) { return HexByteText(static_cast<uint8_t>(place.address)); }

std::string CycleWait(int error) {
  return "it refused every transfer for " + std::to_string(WriteCycleLimit.count()) + " ms after the write (" +
         std::strerror(error) + ").";
}
}  // namespace

std::string DescribeOpenFailure(const std::string& path, int error) {
  return "Could not open " + path + ": " + std::strerror(error) + "." + OpenHint(path, error);
}

std::string DescribeBindFailure(const TChipPlace& place, int chipAddress, int error) {
  std::string text = "Could not select address " + HexByteText(static_cast<uint8_t>(chipAddress)) + " on " +
                     place.devicePath + ": " + std::strerror(error) + ".";
  // A driver bound to a 24C16 holds all eight of its addresses from the first one.
  if (error == EBUSY) text += DriverHint(place);
  return text;
}

std::string DescribeBaseAddressConflict(const TChipPlace& place, TEpromCapacity part) {
  return std::string("A ") + CapacityCaption(part) + " answers at all eight addresses 0x50 to 0x57 (they carry its " +
         "address bits 8 to 10), so it cannot be reached at " + ChipText(place) + " on " + place.devicePath +
         ": choose address 0x50.";
}

std::string DescribeTransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                                    ssize_t result) {
  const bool reading = std::strcmp(direction, "read") == 0;
  std::string text = CouldNot(place, direction, address, count);
  if (result >= 0) return text + "the device " + (reading ? "returned " : "took ") + std::to_string(result) + " of them.";
  const int error = static_cast<int>(-result);
  text += std::string(std::strerror(error)) + ".";
  if (error == EIO) return text + " The bus reported an I/O error at " + ChipText(place) + ": check the board's seating, wiring and power.";
  if (error == EREMOTEIO || error == ENXIO) {
    text += reading ? " No chip acknowledged at " + ChipText(place) + ": check that the board is fitted and powered."
                    : " No acknowledge from " + ChipText(place) + ": no chip there, or a write-protected chip refusing data.";
  }
  return text;
}

std::string DescribeUnfinishedWriteCycle(const TChipPlace& place, const char* direction, uint32_t address,
                                         size_t count, int error) {
  return CouldNot(place, direction, address, count) + "the chip at " + ChipText(place) +
         " did not finish its write cycle: " + CycleWait(error);
}

std::string DescribeUnfinishedLastWrite(const TChipPlace& place, uint32_t writeAddress, int error) {
  return "The chip at " + ChipText(place) + " on " + place.devicePath +
         " did not finish the write cycle after the write at address " + AddressText(writeAddress) + ": " +
         CycleWait(error);
}

std::string DescribeVerifyFailure(uint32_t firstAddress, uint8_t wrote, uint8_t read, uint32_t differing,
                                  TEpromCapacity chosen) {
  std::string text = "Verify failed: " + CountText(differing) + (differing == 1 ? " byte differs" : " bytes differ") +
                     ", the first at address " + AddressText(firstAddress) + " (wrote " + HexByteText(wrote) +
                     ", read " + HexByteText(read) + "). The chip may be write-protected: check the board's " +
                     "write-protect jumper or pad.";
  if (chosen != ec16)
    text += std::string(" Or it is smaller than the ") + CapacityCaption(chosen) +
            " chosen and wraps around: choose its size in the Settings menu.";
  return text;
}

std::string DescribeChange(const TWriteTally& tally) {
  if (tally.pages == 0) return " The chip was not changed.";
  return " The chip was changed: " + CountText(tally.pages) + (tally.pages == 1 ? " page (" : " pages (") +
         Bytes(tally.bytes) + ") from " + AddressText(tally.first) + " to " + AddressText(tally.last) +
         (tally.pages == 1 ? " was written." : " were written.");
}

std::string DescribeHeldChange(uint32_t changedBytes) {
  if (changedBytes == 0) return " The chip holds what it held before: not a byte was changed.";
  return " The chip now holds " + Bytes(changedBytes) + " other than it held before.";
}

std::string DescribeBlockAddressedPart() {
  return std::string("This looks like a ") + CapacityCaption(ec16) + " (it answers at " + HexByteText(BlockOnlyFirst) +
         "\u2013" + HexByteText(BlockOnlyLast) + "); choose " + CapacityCaption(ec16) + ".";
}

std::string BlockAddressedQuestion(TEpromCapacity chosen) {
  return DescribeBlockAddressedPart() + " Go on as a " + CapacityCaption(chosen) + " anyway? A " +
         CapacityCaption(ec16) + " takes a two-byte address's second byte as data, so even a read would overwrite its bytes.";
}

std::string DescribeStoppedWrite(const char* operation, const TWriteTally& tally) {
  return std::string("The ") + operation + " was stopped." + DescribeChange(tally);
}

std::string DescribeStoppedRead() { return "The chip read was stopped: the image was not changed."; }

std::string WrapQuestion(TEpromCapacity seen, TEpromCapacity chosen) {
  return "The chip's contents repeat every " + CountText(CapacityBytes[seen]) + " bytes: it may be a " +
         CapacityCaption(seen) + ", smaller than the " + CapacityCaption(chosen) +
         " chosen; flashing would wrap around and overwrite its start. Flash anyway?";
}

std::string DescribeDeclinedWrap() {
  return "The flash was not started: the chip may be smaller than the size chosen." + DescribeChange({});
}
