/*
 * Turns the texts typed on the Vendor page into checked values, or into one refusal that carries
 * the words for the error box. Both numbers are read before either is judged, and each test
 * returns at its first failure, so the values are built only when all have passed. overlayName
 * goes through unchecked.
 */
#include "vendor_inputs.h"

#include <optional>

#include "integer_text.h"

namespace {

// A number box by its caption on screen and its widget's name.
struct TNumberBox {
  const char* caption;
  const char* field;
};
constexpr TNumberBox VersionBox{"Product version", "eProductVer"};
constexpr TNumberBox IdBox{"Product ID", "eProductID"};

TInputRefusal InvalidInteger(const TFieldNumber& number, const TNumberBox& box) {
  return {TInputRefusal::InvalidInteger,
          number.text +
              "\n\n"
              "Press OK to ignore and risk data corruption.\n"
              "Press Abort to kill the program.",
          std::string(box.caption) + " takes a whole number from 0 to 65535, as in 1 or 0x0100.", box.field};
}

TInputRefusal TooLong(const char* caption, size_t bytes) {
  return {TInputRefusal::TooLong, std::string(caption) + " is too long: " + std::to_string(bytes) +
                                      " bytes of UTF-8, at most " +
                                      std::to_string(MaxAtomTextBytes) + " fit in the EEPROM.",
          "", ""};
}
}  // namespace

std::variant<TVendorInputs, TInputRefusal> ReadVendorInputs(const std::string& versionText, const std::string& idText,
                                                            const std::string& vendor, const std::string& product,
                                                            const std::string& currentSupplyText,
                                                            const std::string& overlayName) {
  const TFieldNumber pver = ReadFieldNumber(versionText);
  const TFieldNumber pid = ReadFieldNumber(idText);
  if (pver.problem == TFieldNumber::InvalidInteger) return InvalidInteger(pver, VersionBox);
  if (pid.problem == TFieldNumber::InvalidInteger) return InvalidInteger(pid, IdBox);
  // Range is judged only after both boxes have read as integers: a version out of range beside an
  // ID that is no integer reports the ID.
  for (const TFieldNumber* number : {&pver, &pid})
    if (number->problem == TFieldNumber::OutOfRange) return TInputRefusal{TInputRefusal::OutOfRange, number->text, "", ""};
  if (vendor.size() > MaxAtomTextBytes) return TooLong("Vendor", vendor.size());
  if (product.size() > MaxAtomTextBytes) return TooLong("Product", product.size());
  const std::optional<int64_t> ma = ReadIntegerText(currentSupplyText);
  // Compared while still 64 bits wide: 4294967296 cast to uint32_t first would wrap to 0 and pass
  // as "no power-supply atom". The empty result must be tested before it is dereferenced.
  if (!ma || *ma < 0 || *ma > 0xFFFFFFFF)
    return TInputRefusal{TInputRefusal::OutOfRange, "Current supply (mA): \"" + currentSupplyText +
                                                        "\" is no current: give 0 (none) to 4294967295 mA.",
                         "", ""};
  // The struct takes pid before pver, the reverse of the parameters; both have the same type, so a
  // swap would compile.
  return TVendorInputs{pid.value, pver.value, vendor, product, static_cast<uint32_t>(*ma), overlayName};
}
