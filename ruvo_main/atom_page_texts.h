// What the Header, Vendor, GPIO and Custom pages show for a decoded image.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "atom_decoder.h"
#include "number_text.h"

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
  // Custom page: the first custom atom, when there is one, and the image
  // addresses of its payload (an empty range, last = first - 1, for none).
  bool hasCustom = false;
  std::string customNo, customLen, customCrc;
  uint32_t customFirst = 0, customLast = 0;
};

TAtomPageTexts AtomPageTexts(const TDecodedImage& decoded);
