// What the Header, Vendor, GPIO and Custom pages show for a decoded image.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "atom_decoder.h"
#include "number_text.h"

// A Custom page: its atom's number, length and CRC, and the image addresses
// of its payload (an empty range, last = first - 1, for none).
struct TCustomPageTexts {
  std::string no, len, crc;
  uint32_t first = 0, last = 0;
};

struct TAtomPageTexts {
  // Header page: the raw signature bytes up to the first zero byte.
  std::string rpi, version, numAtoms, eLen;
  // Vendor page; the UUID as the Pi shows it for a platform image.
  std::string vendorNo, vendorLen, vendorCrc, uuid, productId, productVer, vendor, product;
  // Also on the Vendor page, so that Validate keeps them: "0" without a power
  // atom, empty unless the device-tree atom names an overlay.
  std::string currentSupply, overlayName;
  // GPIO page: shown only for an image with a GPIO atom.
  bool hasGpio = false;
  std::string gpioNo, gpioLen, gpioCrc, gpioBank, gpioPower;
  std::array<std::string, GpioPinCount> pins;
  // One Custom page for each custom atom, in the image's order.
  std::vector<TCustomPageTexts> customs;
};

TAtomPageTexts AtomPageTexts(const TDecodedImage& decoded);
