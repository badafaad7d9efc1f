#include "vendor_inputs.h"

#include <optional>

#include "integer_text.h"

namespace {

TInputRefusal InvalidInteger(const std::string& text) {
  return {TInputRefusal::InvalidInteger, "\"" + text + "\" is an invalid integer.\n\n"
                                         "Press OK to ignore and risk data corruption.\n"
                                         "Press Abort to kill the program."};
}

TInputRefusal OutOfRange(const std::string& text) {
  return {TInputRefusal::OutOfRange,
          "\"" + text + "\" is out of range: product id and version lie between " +
              std::to_string(LowestFieldNumber) + " and " + std::to_string(HighestFieldNumber) + "."};
}

TInputRefusal TooLong(const char* caption, size_t bytes) {
  return {TInputRefusal::TooLong, std::string(caption) + " is too long: " + std::to_string(bytes) +
                                      " bytes of UTF-8, at most " +
                                      std::to_string(MaxAtomTextBytes) + " fit in the EEPROM."};
}

bool InRange(int64_t value) { return value >= LowestFieldNumber && value <= HighestFieldNumber; }
}  // namespace

std::variant<TVendorInputs, TInputRefusal> ReadVendorInputs(const std::string& versionText, const std::string& idText,
                                                            const std::string& vendor, const std::string& product) {
  const std::optional<int64_t> pver = ReadIntegerText(versionText);
  if (!pver) return InvalidInteger(versionText);
  const std::optional<int64_t> pid = ReadIntegerText(idText);
  if (!pid) return InvalidInteger(idText);
  if (!InRange(*pver)) return OutOfRange(versionText);
  if (!InRange(*pid)) return OutOfRange(idText);
  if (vendor.size() > MaxAtomTextBytes) return TooLong("Vendor", vendor.size());
  if (product.size() > MaxAtomTextBytes) return TooLong("Product", product.size());
  return TVendorInputs{Low16(*pid), Low16(*pver), vendor, product};
}
