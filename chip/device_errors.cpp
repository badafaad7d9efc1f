#include "device_errors.h"

#include <cerrno>
#include <cstring>

#include "number_text.h"

namespace {
std::string OpenHint(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
      return " I2C bus 0 is not enabled: add dtparam=i2c_vc=on to config.txt, then reboot.";
    case EACCES:
    case EPERM:
      return " Run as root, or join the i2c group (sudo adduser $USER i2c) and log in again.";
    default:
      return "";
  }
}
}  // namespace

std::string DescribeOpenFailure(const std::string& path, int error) {
  return "Could not open " + path + ": " + std::strerror(error) + "." + OpenHint(error);
}

std::string DescribeBindFailure(const std::string& path, int address, int error) {
  std::string text = "Could not select address " + HexByteText(static_cast<uint8_t>(address)) + " on " + path + ": " +
                     std::strerror(error) + ".";
  if (error == EBUSY)
    text += " A kernel driver such as at24 owns " + HexByteText(static_cast<uint8_t>(address)) +
            ": unbind it (echo 0-0050 > /sys/bus/i2c/drivers/at24/unbind) or remove its overlay.";
  return text;
}

std::string DescribeTransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                                    ssize_t result) {
  const bool reading = std::strcmp(direction, "read") == 0;
  std::string text = std::string("Could not ") + direction + " " + std::to_string(count) + " byte" +
                     (count == 1 ? "" : "s") + " at address " + AddressText(address) + (reading ? " from " : " on ") +
                     place.devicePath + ": ";
  if (result >= 0) return text + "the device " + (reading ? "returned " : "took ") + std::to_string(result) + " of them.";
  const int error = static_cast<int>(-result);
  text += std::string(std::strerror(error)) + ".";
  const std::string chip = HexByteText(static_cast<uint8_t>(place.address));
  if (error == EREMOTEIO || error == ENXIO) {
    text += reading ? " No chip acknowledged at " + chip + ": check that the board is fitted and powered."
                    : " No acknowledge from " + chip + ": no chip there, or a write-protected chip refusing data.";
  }
  return text;
}

std::string DescribeVerifyFailure(uint32_t firstAddress, uint8_t wrote, uint8_t read, uint32_t differing) {
  return "Verify failed: " + std::to_string(differing) + " byte" + (differing == 1 ? "" : "s") +
         " differ, the first at address " + AddressText(firstAddress) + " (wrote " + HexByteText(wrote) + ", read " +
         HexByteText(read) + "). The chip may be write-protected: check the board's write-protect jumper or pad.";
}

std::string DescribeChange(const TWriteTally& tally) {
  if (tally.pages == 0) return " The chip was not changed.";
  return " The chip was changed: " + std::to_string(tally.bytes) + " bytes from " + AddressText(tally.first) +
         " were written.";
}
