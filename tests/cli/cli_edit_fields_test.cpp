// edit takes build's field options: the overlay's name, the power supply and
// the GPIO map, each atom made at its place in the platform's order or changed
// in place, where the image's layout has it; every other atom is kept.
#include <gtest/gtest.h>

#include <functional>

#include "atom_decoder.h"
#include "cli_rig.h"

namespace {
// A HAT+ image: vendor, one custom atom, a power supply of 500 mA.
std::vector<uint8_t> HatPlusImage() {
  // The writer appends in call order, and the numbers passed are atom indexes: Vendor takes 0, the
  // custom atom is type 4 at index 1, and Power takes 2. An atom added between them means
  // renumbering those after it.
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3, 0, 2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Plus");
  w.Atom(4, 1, {'c', 'a', 'l'}).Power(2, 500).Eeplen();
  return w.Image();
}

// Keeps the stored order, so comparing the result with a case's list catches a misplaced atom as
// well as an extra or lost one.
std::vector<uint16_t> Types(const TDecodedImage& d) {
  std::vector<uint16_t> types;
  for (const TAtomEntry& e : d.entries) types.push_back(e.type);
  return types;
}

// One run of edit. With status 0 the types and check are used; with another status the test stops
// after looking for errHas, so a refusal leaves types empty and check null.
struct TEditCase {
  const char* what;
  std::vector<uint8_t> image;
  std::vector<std::string> options;
  int status;
  std::vector<uint16_t> types;  // of the edited image's atoms, in order
  // Looks at the values inside the atoms; null where the list of types already proves the edit.
  std::function<void(const TDecodedImage&)> check;
  std::string errHas = "";  // for a refusal
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TEditCase. A
// failure then names the case instead of dumping the struct's bytes.
void PrintTo(const TEditCase& c, std::ostream* out) { *out << c.what; }

// Status 1 is for a sound option that the image's layout has no atom for, status 2 for a value
// that is refused whatever the image.
const TEditCase EditCases[] = {
    {"pins and bank 0's controls change the GPIO map in place",
     BoardImage(),
     {"--gpio", "4=OUTPUT,UP", "--gpio-drive", "3", "--back-power", "1"},
     0,
     {atVendor, atGPIO},
     [](const TDecodedImage& d) {
       // Bit 7 marks the pin used, bits 5 and 6 hold the pull and bits 0 to 2 the function: 0x80 +
       // 0x20 (UP) + 0x01 (OUTPUT) = 0xA1.
       EXPECT_EQ(0xA1, d.atoms.gpio.pins[4]);
       EXPECT_EQ(0x03, d.atoms.gpio.bank_drive);
       EXPECT_EQ(1, d.atoms.gpio.power);
     }},
    {"a bank-1 pin makes the bank-1 atom, last",
     BoardImage(),
     {"--gpio", "30=ALT0,DOWN", "--bank1-gpio-slew", "1"},
     0,
     {atVendor, atGPIO, atGPIOBank1},
     [](const TDecodedImage& d) {
       // Bank 1 starts at GPIO 28, so GPIO 30 is entry 2. Its byte is 0x80 used + 0x40 DOWN + 0x04
       // ALT0.
       EXPECT_EQ(0xC4, d.atoms.gpioBank1.pins[2]);
       // The slew sits above the four drive bits, so 1 is stored as 0x10.
       EXPECT_EQ(0x10, d.atoms.gpioBank1.bank_drive);
     }},
    {"an overlay's name in a HAT goes after the GPIO map",
     BoardImage(),
     {"--dt-name", "my-hat"},
     0,
     {atVendor, atGPIO, atDeviceTree},
     [](const TDecodedImage& d) { EXPECT_EQ("my-hat", OverlayName(d.atoms.dt.data)); }},
    {"an overlay's name in a HAT+ goes before its custom atoms",
     HatPlusImage(),
     {"--dt-name", "plus"},
     0,
     {atVendor, atDeviceTree, atCustom, atPowerSupply},
     [](const TDecodedImage& d) { EXPECT_EQ("plus", OverlayName(d.atoms.dt.data)); }},
    {"the power supply is set in place",
     HatPlusImage(),
     {"--current-supply", "3000"},
     0,
     {atVendor, atCustom, atPowerSupply},
     [](const TDecodedImage& d) { EXPECT_EQ(3000u, d.atoms.power.current_ma); }},
    {"--current-supply 0 removes the power-supply atom", HatPlusImage(), {"--current-supply", "0"}, 0,
     {atVendor, atCustom}, nullptr},
    {"a HAT has no power-supply atom", BoardImage(), {"--current-supply", "3000"}, 1, {}, nullptr,
     "Nothing was changed: The image is in the HAT layout, which has no power-supply atom: only a HAT+ has one."},
    {"a HAT+ has no GPIO map", HatPlusImage(), {"--gpio-drive", "2"}, 1, {}, nullptr,
     "Nothing was changed: The image is in the HAT+ layout, which carries no GPIO map."},
    {"an overlay name the firmware cannot look up", BoardImage(), {"--dt-name", "-bad"}, 2, {}, nullptr,
     "edit: --dt-name \"-bad\" "},
    {"a GPIO that carries the EEPROM", BoardImage(), {"--gpio", "1=OUTPUT,UP"}, 2, {}, nullptr,
     "--gpio \"1=OUTPUT,UP\": GPIO 1 cannot be set"},
};

class EditFieldsTest : public testing::TestWithParam<TEditCase> {};

TEST_P(EditFieldsTest, SetsTheAtomsWhereTheLayoutHasThem) {
  const TEditCase& c = GetParam();
  TCliRig rig;
  WriteText(rig / "in.eep", Text(c.image));
  std::vector<std::string> args = {"edit", rig / "in.eep", "-o", rig / "out.eep"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const TCliResult r = rig.Run(args);
  // Must end the test on a mismatch: the code below reads out.eep, which a failed edit need not
  // have written.
  ASSERT_EQ(c.status, r.status) << r.err;
  if (c.status != 0) {
    EXPECT_NE(std::string::npos, r.err.find(c.errHas)) << r.err;
    return;
  }
  const std::string bytes = ReadText(rig / "out.eep");
  const TDecodedImage d = DecodeImage(TEpromBuffer(bytes.begin(), bytes.end()), TLayoutFamily::Platform);
  EXPECT_EQ(c.types, Types(d));
  // The message is evaluated after a failure alone, so front() is not reached on an empty list.
  EXPECT_TRUE(d.problems.empty()) << d.problems.front().text;
  EXPECT_EQ("ACME", d.atoms.vendor.vstr);
  if (c.check) c.check(d);
}

INSTANTIATE_TEST_SUITE_P(Edit, EditFieldsTest, testing::ValuesIn(EditCases));

TEST(EditFields, HelpShowsTheOutputInItsUsageLine) {
  TCliRig rig;
  const TCliResult r = rig.Run({"edit", "--help"});
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("edit IN -o OUT\n")) << r.out;
  // The equals sign keeps "--gpio=" from being satisfied by --gpio-drive and the other options
  // that begin the same way.
  for (const char* option : {"--dt-name", "--current-supply", "--gpio=", "--bank1-gpio-hysteresis"})
    EXPECT_NE(std::string::npos, r.out.find(option)) << option;
}
}  // namespace
