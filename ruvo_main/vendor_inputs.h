// The values "Validate" takes from the Vendor page, checked before any build.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "hat_types.h"

struct TVendorInputs {
  uint16_t pid = 0;
  uint16_t pver = 0;
  std::string vendor;
  std::string product;
  uint32_t currentSupply = 0;  // mA; no power-supply atom when 0
  std::string overlayName;     // empty for no device-tree atom
};

struct TInputRefusal {
  enum TKind { InvalidInteger, OutOfRange, TooLong } kind;
  std::string text;    // the error box's text
  std::string detail;  // under it: the field by its caption and what it takes; may be empty
  std::string field;   // the box at fault, by its widget name; empty when not known
};

// Checks in this order, the first failure wins: version read, id read,
// version range, id range, vendor length, product length, current supply.
std::variant<TVendorInputs, TInputRefusal> ReadVendorInputs(const std::string& versionText, const std::string& idText,
                                                            const std::string& vendor, const std::string& product,
                                                            const std::string& currentSupplyText,
                                                            const std::string& overlayName);
