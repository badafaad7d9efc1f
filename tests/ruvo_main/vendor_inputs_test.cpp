/*
 * Checks how the text of the vendor boxes becomes either a set of values or a single refusal. A
 * table of bad inputs runs through one parameterized test, which compares the kind and the full
 * message. Separate tests cover the detail and box name that come with an invalid number, and the
 * values accepted at the edges of their ranges. Several rows hold more than one mistake, so the
 * table also fixes the order in which the checks are made.
 */
#include "vendor_inputs.h"

#include <gtest/gtest.h>

namespace {
struct Case {
  const char* name;
  std::string version, id, vendor, product;
  TInputRefusal::TKind kind;
  std::string text;
  // Last and with a default, so that rows which are not about the supply can leave it out.
  std::string supply = "0";
};

// GoogleTest finds this by its name and argument type, and prints the row's name instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// One byte over the limit of 255. It must stand above the table, which copies it while being
// built: within a file, such objects are initialized in order of definition.
const std::string Long(256, 'v');

// Both numbers are parsed before either range is checked: version "70000" with id "x" is refused
// for the "x". Ranges come before lengths, and the version and the vendor come before their
// partners. Length counts bytes, not characters: 254 letters and one two-byte character are 255
// characters but 256 bytes.
const Case Refused[] = {
    {"both_invalid_quotes_version", "eProductVer", "eProductID", "A", "B", TInputRefusal::InvalidInteger,
     "\"eProductVer\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
     "Press Abort to kill the program."},
    {"id_invalid", "1", "1 ", "A", "B", TInputRefusal::InvalidInteger,
     "\"1 \" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program."},
    {"id_invalid_before_version_range", "70000", "x", "A", "B", TInputRefusal::InvalidInteger,
     "\"x\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program."},
    {"version_too_big", "65536", "70000", "A", "B", TInputRefusal::OutOfRange,
     "\"65536\" is out of range: product id and version lie between -32768 and 65535."},
    {"id_too_small", "1", "-32769", Long, "B", TInputRefusal::OutOfRange,
     "\"-32769\" is out of range: product id and version lie between -32768 and 65535."},
    {"vendor_too_long", "1", "1", Long, Long, TInputRefusal::TooLong,
     "Vendor is too long: 256 bytes of UTF-8, at most 255 fit in the EEPROM."},
    {"product_too_long_in_bytes", "1", "1", "A", std::string(254, 'x') + "\xC3\xA9", TInputRefusal::TooLong,
     "Product is too long: 256 bytes of UTF-8, at most 255 fit in the EEPROM."},
    {"supply_not_a_number", "1", "1", "A", "B", TInputRefusal::OutOfRange,
     "Current supply (mA): \"3 A\" is no current: give 0 (none) to 4294967295 mA.", "3 A"},
    {"supply_negative", "1", "1", "A", "B", TInputRefusal::OutOfRange,
     "Current supply (mA): \"-1\" is no current: give 0 (none) to 4294967295 mA.", "-1"},
    {"supply_empty", "1", "1", "A", "B", TInputRefusal::OutOfRange,
     "Current supply (mA): \"\" is no current: give 0 (none) to 4294967295 mA.", ""},
};

class VendorInputsRefused : public testing::TestWithParam<Case> {};
}  // namespace

// The overlay name stays empty here, so a refusal comes from one of the other five inputs.
TEST_P(VendorInputsRefused, FirstFailureWins) {
  const Case& c = GetParam();
  const auto result = ReadVendorInputs(c.version, c.id, c.vendor, c.product, c.supply, "");
  ASSERT_TRUE(std::holds_alternative<TInputRefusal>(result));
  EXPECT_EQ(c.kind, std::get<TInputRefusal>(result).kind);
  EXPECT_EQ(c.text, std::get<TInputRefusal>(result).text);
}

TEST(VendorInputs, AnInvalidNumberNamesItsBoxByCaptionAndWhatItTakes) {
  const struct {
    std::string version, id, detail, field;
  } cases[] = {
      {"", "x", "Product version takes a whole number from 0 to 65535, as in 1 or 0x0100.", "eProductVer"},
      {"1", "1.5", "Product ID takes a whole number from 0 to 65535, as in 1 or 0x0100.", "eProductID"},
  };
  for (const auto& c : cases) {
    const auto result = ReadVendorInputs(c.version, c.id, "A", "B", "0", "");
    ASSERT_TRUE(std::holds_alternative<TInputRefusal>(result)) << c.field;
    EXPECT_EQ(c.detail, std::get<TInputRefusal>(result).detail);
    EXPECT_EQ(c.field, std::get<TInputRefusal>(result).field);
  }
}

// The row names become part of the test names, so they must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VendorInputsRefused, testing::ValuesIn(Refused),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(VendorInputs, AcceptedValuesAreTheirLow16Bits) {
  // Negative numbers wrap to 16 bits, so -1 becomes 0xFFFF, the same as "$FFFF", where the dollar
  // sign marks hexadecimal. 255 bytes of vendor is the longest that passes.
  const auto result = ReadVendorInputs("-1", "$FFFF", std::string(255, 'v'), "Board", "$FFFFFFFF", "my-hat");
  ASSERT_TRUE(std::holds_alternative<TVendorInputs>(result));
  const TVendorInputs& inputs = std::get<TVendorInputs>(result);
  EXPECT_EQ(0xFFFF, inputs.pver);
  EXPECT_EQ(0xFFFF, inputs.pid);
  EXPECT_EQ(255u, inputs.vendor.size());
  EXPECT_EQ("Board", inputs.product);
  EXPECT_EQ(0xFFFFFFFFu, inputs.currentSupply);
  EXPECT_EQ("my-hat", inputs.overlayName);

  // The lowest and highest numbers allowed; -32768 is stored as 0x8000. Empty vendor and product
  // names are accepted as well.
  const auto edges = ReadVendorInputs("-32768", "65535", "", "", "0", "");
  ASSERT_TRUE(std::holds_alternative<TVendorInputs>(edges));
  EXPECT_EQ(0x8000, std::get<TVendorInputs>(edges).pver);
}
