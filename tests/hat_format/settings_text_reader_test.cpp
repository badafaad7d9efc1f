#include "settings_text_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "atom_decoder.h"
#include "atom_report.h"
#include "hat_image_writer.h"
#include "settings_side_files.h"
#include "uuid_text.h"

namespace {
const char UuidCanonical[] = "9b4ef3a0-1c2d-4e5f-8a6b-7c8d9e0f1a2b";
const char FreshCanonical[] = "01234567-89ab-4def-8123-456789abcdef";
const std::vector<uint8_t> Uuid = THatImageWriter::UuidBytes(UuidCanonical, TWriterUuidOrder::Reversed);
// The UUID handed to the reader as the new one, so that a text asking for a fresh UUID has a fixed
// result.
const std::vector<uint8_t> Fresh = THatImageWriter::UuidBytes(FreshCanonical, TWriterUuidOrder::Reversed);
// Five lines with their newlines. Adding a line here would shift the line numbers in the expected
// messages and warnings below.
const std::string Head = std::string("product_uuid ") + UuidCanonical +
                         "\nproduct_id 0x0010\nproduct_ver 0x0002\nvendor \"ACME\"\nproduct \"Board\"\n";
constexpr uint32_t Capacity = 4096;

// The start of a HAT+ image: header version 2 and the vendor atom. The count includes that atom,
// and the next one has number 1.
THatImageWriter Plus(uint16_t atoms) {
  THatImageWriter w(Capacity);
  w.Crc(TWriterCrc::Arc).Header(atoms, 0, 2).Vendor(0, Uuid, 0x10, 2, "ACME", "Board");
  return w;
}

// The start of a HAT image. The GPIO atom is number 1 even when the text sets no pin, so further
// atoms start at number 2.
THatImageWriter Hat(uint16_t atoms, uint8_t bankDrive = 0, uint8_t power = 0, const std::vector<uint8_t>& pins = {}) {
  THatImageWriter w(Capacity);
  w.Crc(TWriterCrc::Arc).Header(atoms, 0, 1).Vendor(0, Uuid, 0x10, 2, "ACME", "Board").Gpio(1, bankDrive, power, pins);
  return w;
}

// Takes the text's bytes without a terminator, as an atom stores them.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct TReadCase {
  const char* name;
  std::string text;
  TImageLayout layout;
  // Runs inside the test, after the constants above have been set up. The writer it returns still
  // lacks its length.
  std::function<THatImageWriter()> expected;
  // The last three fields have defaults, so a row without warnings or side files can stop after
  // the expected image.
  std::vector<std::string> warnings = {};
  // Takes the place of a dt_blob in the text; the line that loses is named in a warning.
  std::optional<std::vector<uint8_t>> dtFile = std::nullopt;
  // Become custom atoms after those of the text, in the order given.
  std::vector<std::vector<uint8_t>> customFiles = {};
};

// Shows a failing row by its name instead of the raw bytes of the struct.
void PrintTo(const TReadCase& c, std::ostream* out) { *out << c.name; }

// Indexes count within one bank: GPIO 30 is index 2 of bank 1, which starts at 28. An index must
// be below count, 28 for bank 0 and 18 for bank 1, as it is not checked.
std::vector<uint8_t> Pins(std::initializer_list<std::pair<int, uint8_t>> set, size_t count) {
  std::vector<uint8_t> pins(count, 0);
  for (const auto& [at, byte] : set) pins[static_cast<size_t>(at)] = byte;
  return pins;
}

// Atoms come out in a fixed order whatever the order of the lines: device tree, customs, then bank
// 1 or power. Blanks in a hex line do not separate pairs: "c00 1c0d e" gives C0 01 C0 DE. A
// current supply of 0 makes no atom by itself, but after 3000 it makes an atom of 0 mA, since the
// last value is the one stored.
const TReadCase ReadCases[] = {
    {"hat_plus_minimal", Head, ilHatPlus, [] { return Plus(1); }},
    {"hat_minimal_has_the_zero_bank0_map", Head, ilHat, [] { return Hat(2); }},
    {"every_gpio_keyword",
     Head + "gpio_drive 3\ngpio_slew 1\ngpio_hysteresis 2\nback_power 1\nsetgpio 4 OUTPUT UP\n"
            "setgpio 27 ALT4 NONE\nsetgpio 30 ALT0 DOWN\nbank1_gpio_drive 8\nbank1_gpio_slew 2\n"
            "bank1_gpio_hysteresis 1\n",
     ilHat,
     [] {
       // The bank byte packs drive 3, slew 1 shifted by 4 and hysteresis 2 shifted by 6: 0x03 +
       // 0x10 + 0x80 = 0x93. For a pin, 0x80 marks it as used, 0x20 is pull-up and 0x60 no pull,
       // so OUTPUT UP is 0xA1 and ALT4 NONE is 0xE3.
       THatImageWriter w = Hat(3, 0x93, 1, Pins({{4, 0xA1}, {27, 0xE3}}, 28));
       // Bank 1 packs its byte the same way: 0x08 + 0x20 + 0x40 = 0x68. GPIO 30 is index 30 - 28 =
       // 2, and ALT0 DOWN is 0x80 + 0x40 + 4 = 0xC4.
       w.GpioBank1(2, 0x68, Pins({{2, 0xC4}}, 18));
       return w;
     }},
    {"a_bank1_keyword_alone_makes_bank1", Head + "bank1_gpio_slew 0\n", ilHat,
     [] { return std::move(Hat(3).GpioBank1(2, 0, {})); }},
    {"the_last_setgpio_for_a_pin_wins", Head + "setgpio 5 OUTPUT UP\nsetgpio 5 INPUT DOWN\n", ilHat,
     [] { return Hat(2, 0, 0, Pins({{5, 0xC0}}, 28)); }},
    {"atoms_in_the_platforms_order",
     "current_supply 5000\ncustom_data\n01\nend\ndt_blob \"my-overlay\"\ncustom_data\n02 03\n" + Head, ilHatPlus,
     [] { return std::move(Plus(5).Atom(3, 1, Bytes("my-overlay")).Atom(4, 2, {1}).Atom(4, 3, {2, 3}).Power(4, 5000)); }},
    {"hat_dt_blob_customs_and_bank1",
     Head + "setgpio 45 OUTPUT DEFAULT\ncustom_data\nc0de\nend\ndt_blob\nd00dfeed 0011\nend\n", ilHat,
     [] {
       // Vendor, bank 0, device tree, one custom and bank 1 make five atoms.
       THatImageWriter w = Hat(5);
       // The text gives the custom before the dt_blob, yet the device tree comes first in the
       // image.
       w.Atom(3, 2, {0xD0, 0x0D, 0xFE, 0xED, 0x00, 0x11}).Atom(4, 3, {0xC0, 0xDE});
       // GPIO 45 is index 45 - 28 = 17. OUTPUT with the DEFAULT pull adds no pull bits, so the
       // byte is 0x81.
       w.GpioBank1(4, 0, Pins({{17, 0x81}}, 18));
       return w;
     }},
    {"the_last_current_supply_wins", Head + "current_supply 100\ncurrent_supply 0\ncurrent_supply 4294967295\n",
     ilHatPlus, [] { return std::move(Plus(2).Power(1, 0xFFFFFFFF)); }},
    {"a_zero_current_supply_makes_no_atom", Head + "current_supply 0\n", ilHatPlus, [] { return Plus(1); }},
    {"a_zero_current_supply_after_a_higher_one_makes_an_atom_of_0_ma",
     Head + "current_supply 3000\ncurrent_supply 0\n", ilHatPlus, [] { return std::move(Plus(2).Power(1, 0)); }},
    {"hex_digits_pair_from_the_start_of_each_line",
     Head + "custom_data\nc00 1c0d e\n  de ad\tbe EF # a comment\n", ilHatPlus,
     [] { return std::move(Plus(2).Atom(4, 1, {0xC0, 0x01, 0xC0, 0xDE, 0xDE, 0xAD, 0xBE, 0xEF})); }},
    {"a_keyword_inside_a_hex_block_is_read_and_the_block_goes_on",
     Head + "custom_data\n01 02\nvendor \"Inside\"\n03\nend\n", ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // The vendor line in the middle of the block takes effect as a keyword, and the 03 after it
       // still joins 01 02 in the same atom.
       w.Crc(TWriterCrc::Arc).Header(2, 0, 2).Vendor(0, Uuid, 0x10, 2, "Inside", "Board").Atom(4, 1, {1, 2, 3});
       return w;
     }},
    {"a_one_line_string_closes_its_block",
     std::string("product_uuid ") + UuidCanonical +
         "\nproduct_id 1\nproduct_ver 1\ncustom_data \"abc\"\nvendor \"Late Vendor\"\nproduct \"P\"\n",
     ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // The string becomes its three characters with nothing added, and the lines after it are
       // read as keywords again.
       w.Crc(TWriterCrc::Arc).Header(2, 0, 2).Vendor(0, Uuid, 1, 1, "Late Vendor", "P").Atom(4, 1, Bytes("abc"));
       return w;
     }},
    {"a_text_block_ends_at_its_backslash_quote_line",
     Head + "custom_data \"\nvendor \"Inside\" # data\n\\\"\nproduct \"After\"\n", ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // The vendor line within the text block is data, so the vendor stays ACME; the product line
       // after the block counts again.
       w.Crc(TWriterCrc::Arc).Header(2, 0, 2).Vendor(0, Uuid, 0x10, 2, "ACME", "After");
       // The line keeps its quotes, its # and its newline. The closing line adds no bytes.
       w.Atom(4, 1, Bytes("vendor \"Inside\" # data\n"));
       return w;
     }},
    {"a_text_block_keeps_its_lines_as_they_stand",
     Head + "custom_data \"\n  # not a comment \"quoted\"\n\nback\\\\slash\\r raw\rcr\nnul\\0 dropped\nend\\\"\nend\n",
     ilHatPlus,
     [] {
       return std::move(Plus(2).Atom(4, 1, Bytes(std::string("  # not a comment \"quoted\"\n\nback\\slash\r rawcr\nnul") +
                                                 std::string(1, '\0') + "end")));
     }},
    {"crlf_reads_as_lf", "product_uuid " + std::string(UuidCanonical) +
                             "\r\nproduct_id 10\r\nproduct_ver 2\r\nvendor \"ACME\"\r\nproduct \"Board\"\r\n"
                             "custom_data \"\r\nab\r\n\\\"\r\n",
     ilHatPlus, [] { return std::move(Plus(2).Atom(4, 1, Bytes("ab\n"))); }},
    {"product_id_and_version_are_hex_modulo_65536",
     "product_uuid 9B4EF3A0-1C2D-4E5F-8A6B-7C8D9E0F1A2B\nproduct_id 1234\nproduct_ver -5\n"
     "vendor \"A\"\nproduct \"B\"\nproduct_id 0X12345\n",
     ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // The later product_id wins: 0x12345 modulo 0x10000 is 0x2345. The version -5 wraps to
       // 0x10000 - 5 = 0xFFFB. The UUID may be written in capitals.
       w.Crc(TWriterCrc::Arc).Header(1, 0, 2).Vendor(0, Uuid, 0x2345, 0xFFFB, "A", "B");
       return w;
     }},
    {"an_all_zero_uuid_is_a_fresh_one",
     "product_uuid 00000000-0000-0000-0000-000000000000\nvendor \"\"\nproduct \"P\"\n", ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // With no product_id or product_ver line both numbers are stored as 0, and an empty vendor
       // text is accepted.
       w.Crc(TWriterCrc::Arc).Header(1, 0, 2).Vendor(0, Fresh, 0, 0, "", "P");
       return w;
     }},
    {"no_uuid_stores_zeros", "vendor \"V\"\nproduct \"P\"\n", ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // A missing UUID line does not bring in the fresh UUID: the field stays zero and a warning
       // says so.
       w.Crc(TWriterCrc::Arc).Header(1, 0, 2).Vendor(0, std::vector<uint8_t>(16, 0), 0, 0, "V", "P");
       return w;
     },
     {"No product_uuid line: the UUID is stored as zeros"}},
    {"texts_keep_their_bytes_and_are_cut_at_255_and_at_a_hash",
     std::string("product_uuid ") + UuidCanonical + "\nvendor \"Blank here \xC3\xA9t\xC3\xA9\" # ok\nproduct \"" +
         std::string(300, 'p') + "\"\nvendor \"ACME #1\"\n",
     ilHatPlus,
     [] {
       THatImageWriter w(Capacity);
       // The last vendor line wins, and its text stops before the #, which leaves the blank at its
       // end. The product's 300 bytes are cut to 255. Both cuts are warnings, not failures.
       w.Crc(TWriterCrc::Arc).Header(1, 0, 2).Vendor(0, Uuid, 0, 0, "ACME ", std::string(255, 'p'));
       return w;
     },
     {"Line 3: product is 300 bytes long: cut to 255",
      "Line 4: the text is cut at \"#\", as the platform's builder cuts it"}},
    {"custom_files_follow_the_texts_customs_and_a_dt_file_replaces_dt_blob",
     Head + "custom_data\n01\ndt_blob \"name\"\n", ilHat,
     [] { return std::move(Hat(5).Atom(3, 2, {0xD0, 0x0D, 0xFE, 0xED}).Atom(4, 3, {1}).Atom(4, 4, {9, 9})); },
     {"Line 8: the DT file given replaces this dt_blob"}, std::vector<uint8_t>{0xD0, 0x0D, 0xFE, 0xED},
     {{9, 9}}},
    {"comments_blank_lines_and_indents", "# a board\n\n   \t" + Head + "   # indented comment\nend\n", ilHatPlus,
     [] { return Plus(1); }},
};

class SettingsTextRead : public testing::TestWithParam<TReadCase> {};
}  // namespace

TEST_P(SettingsTextRead, BuildsThePlatformsBytes) {
  const TReadCase& c = GetParam();
  TSettingsSources sources;
  sources.text = c.text;
  sources.layout = c.layout;
  sources.dtFile = c.dtFile;
  sources.customFiles = c.customFiles;
  // Set for all rows, so a row that expects the UUID of Head also shows that the fresh one was not
  // used.
  sources.freshUuid = *ParseUuidText(FreshCanonical);
  const TSettingsImage image = BuildSettingsImage(sources, Capacity);
  // Stops here on a failure, since the comparisons below would then work on an image that was not
  // built.
  ASSERT_EQ("", image.failure.detail);
  THatImageWriter expected = c.expected();
  // The length can be filled in only now, when the row has added its last atom.
  expected.Eeplen();
  // The image has just the bytes in use, so it is compared with Written() and not with the full
  // capacity.
  EXPECT_EQ(expected.Written(), image.bytes);
  EXPECT_EQ(c.warnings, image.warnings);
  // The decoder gets no hint about the layout; it has to find the CRCs, the numbering and the
  // length in order by itself.
  const TDecodedImage d = DecodeImage(image.bytes);
  EXPECT_TRUE(d.problems.empty()) << testing::PrintToString(ProblemLines(d));
}

// gtest builds the test names from the row names, so a new row needs a name of its own without
// blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(Texts, SettingsTextRead, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<TReadCase>& info) { return info.param.name; });

TEST(SettingsTextRead, RefusesWhatTheBuilderWouldSkipOrCannotBuildWithTheLine) {
  // Shared by two cases: a quote at the start of a line is refused in a custom_data block and in a
  // dt_blob block alike.
  const std::string QuoteLineSkipped =
      "the line starts with a quote, which the platform's builder skips: a string goes on its keyword's line, as in "
      "custom_data \"text\"";
  // Refusal depends on detail. A product of 300 plain letters is cut with a warning, but 254
  // letters and a two-byte character are refused, because a cut at 255 would split that character.
  // A # within a vendor's quotes cuts the text, while in a one-line custom_data string it is an
  // error.
  const struct {
    // A std::string, because some cases put a zero byte into the text, which a plain literal would
    // end at.
    std::string text;
    TImageLayout layout;
    std::string failure;
  } cases[] = {
      {Head + "prodct \"X\"\n", ilHatPlus, "Line 6: unknown word \"prodct\""},
      {Head + "Vendor \"X\"\n", ilHatPlus, "Line 6: unknown word \"Vendor\""},
      {Head + "-product_id 1\n", ilHatPlus, "Line 6: the line starts with \"-\", neither a letter nor a digit"},
      {Head + "setgpio 1 OUTPUT UP\n", ilHat,
       "Line 6: GPIO 1 cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at 45."},
      {Head + "setgpio 4 output up\n", ilHat,
       "Line 6: setgpio \"4 output up\": give a GPIO 2-45, a function (INPUT, OUTPUT, ALT0-ALT5) and a pull "
       "(DEFAULT, UP, DOWN, NONE)"},
      {Head + "setgpio 4 OUTPUT\n", ilHat,
       "Line 6: setgpio \"4 OUTPUT\": give a GPIO 2-45, a function (INPUT, OUTPUT, ALT0-ALT5) and a pull "
       "(DEFAULT, UP, DOWN, NONE)"},
      {Head + "setgpio 4 OUTPUT UP\n", ilHatPlus,
       "Line 6: setgpio: this text carries a GPIO map, which only the HAT layout has"},
      {Head + "gpio_drive 9\n", ilHat, "Line 6: gpio_drive \"9\" is out of range: give 0 to 8"},
      {Head + "bank1_back_power 1\n", ilHat, "Line 6: unknown word \"bank1_back_power\""},
      {Head + "custom_data\nabc\n", ilHatPlus, "Line 7: an odd number of hex digits (3) in custom_data data"},
      {Head + "current_supply 3000\n", ilHat, "Line 6: current_supply: only a HAT+ has a power-supply atom"},
      {Head + "current_supply 4294967296\n", ilHatPlus,
       "Line 6: current_supply \"4294967296\" is not a decimal number of 32 bits"},
      {Head + "dt_blob \"a\"\ndt_blob \"b\"\n", ilHatPlus, "Line 7: a second dt_blob: the first is at line 6"},
      {Head + "dt_blob\nd00dfeed\n", ilHatPlus,
       "Line 6: the dt_blob is a compiled overlay, which only the HAT layout has: a HAT+ names its overlay"},
      {Head + "custom_data\nend\n", ilHatPlus,
       "Line 6: the custom_data holds no data: the Pi drops the HAT node for it"},
      {Head + "custom_data \"tab\there\"\n", ilHatPlus,
       "Line 6: a one-line string holds printable ASCII only; use a text block for more"},
      {Head + "custom_data \"\n\\n\n", ilHatPlus,
       "Line 7: unknown escape \"\\n\" in a text block: take \\r, \\\\, \\0 or \\\""},
      {Head + "custom_data \"\na" + std::string(1, '\0') + "b\n\\\"\n", ilHatPlus,
       "Line 7: a NUL byte in a text block, where the platform's builder ends the line: write it as \\0"},
      {Head + "custom_data \"\nsay \\\\\"hi\n\\\"\n", ilHatPlus,
       "Line 7: \\\\ before a quote in a text block: the line holds \\\", which ends a text block; give such data "
       "in a hex block"},
      {Head + "custom_data\n:01\n", ilHatPlus, "Line 7: the line starts with \":\", neither a letter nor a digit"},
      // A line starting with a quote the platform's builder skips, in a block or not.
      {Head + "custom_data\n\"abc\"\nend\n", ilHatPlus, "Line 7: " + QuoteLineSkipped},
      {Head + "dt_blob\n\"\nname\n\\\"\n", ilHatPlus, "Line 7: " + QuoteLineSkipped},
      // Hex data the builder would read otherwise than it looks.
      {Head + "custom_data\n0xde 0xad\n", ilHatPlus,
       "Line 7: a 0x prefix in custom_data data: the platform's builder drops the x and reads the 0 as a digit; "
       "give the hex digits alone"},
      {Head + "custom_data\nde:ad\n", ilHatPlus,
       "Line 7: \":\" in custom_data data is no hex digit: the platform's builder drops it; give hex digits and "
       "blanks only"},
      {Head + "custom_data 01 02\n", ilHatPlus,
       "Line 6: custom_data takes nothing after it (its hex data goes on the lines below), a string in quotes, or "
       "a lone quote that opens a text block"},
      // After a one-line string no block is open: a hex line is an unknown word.
      {Head + "custom_data \"abc\"\n01 02\n", ilHatPlus, "Line 7: unknown word \"01\""},
      // Repeated bank keywords the builder combines.
      {Head + "gpio_drive 1\ngpio_slew 1\ngpio_drive 2\n", ilHat,
       "Line 8: gpio_drive is given again, first at line 6: the platform's builder combines the two (their bits "
       "OR-ed); give it once"},
      {Head + "back_power 1\nback_power 1\n", ilHat,
       "Line 7: back_power is given again, first at line 6: the platform's builder keeps the last; give it once"},
      // Unclosed quotes, and quotes a # cuts.
      {Head + "custom_data \"abc\n", ilHatPlus, "Line 6: custom_data: the string has no closing quote"},
      {Head + "custom_data \"a#b\"\n", ilHatPlus,
       "Line 6: custom_data: the string is cut at \"#\" before its closing quote"},
      {Head + "vendor \"Acme\n", ilHatPlus, "Line 6: vendor: the string has no closing quote"},
      {Head + "custom_data \"\nab\n", ilHatPlus,
       "Line 6: the text block opened here is not closed: end it with a line holding \\\""},
      // Texts the Pi shows, and overlay names it looks up.
      {Head + "vendor \"A\x1b" "B\"\n", ilHatPlus,
       "Line 6: vendor \"A\\x1BB\" holds the control byte 0x1B: the Pi shows it as text"},
      {Head + "product \"A" + std::string(1, '\0') + "B\"\n", ilHatPlus,
       "Line 6: product \"A\\x00B\" holds the control byte 0x00: the Pi shows it as text"},
      {Head + "product \"\xFF\"\n", ilHatPlus, "Line 6: product \"\\xFF\" is not UTF-8 text: the Pi shows it as text"},
      {Head + "product \"" + std::string(254, 'p') + "\xC3\xA9\"\n", ilHatPlus,
       "Line 6: product is 256 bytes long: cut to 255, as the platform's builder cuts it, it would end inside a "
       "character"},
      {Head + "dt_blob \"-bad\"\n", ilHatPlus,
       "Line 6: the overlay name \"-bad\" starts with \"-\": an overlay's name starts with a letter or a digit"},
      {Head + "dt_blob \"\nname\n\\\"\n", ilHatPlus, "Line 6: the overlay name \"name\\n\" holds a line end"},
      {Head + "dt_blob\n6e 00\n", ilHat, "Line 6: the overlay name \"n\\x00\" holds a NUL byte"},
      {Head + "vendor ACME\n", ilHatPlus, "Line 6: vendor takes a text in double quotes"},
      {Head + "product_id 0x12 0x34\n", ilHatPlus, "Line 6: product_id takes one value, not \"0x12 0x34\""},
      {Head + "product_ver 12g\n", ilHatPlus, "Line 6: product_ver \"12g\" is not a hex number"},
      {Head + DtFileComment("a.dtbo") + DtFileComment("b.dtbo"), ilHat,
       "Line 7: a second comment naming a DT file: the first is at line 6"},
      {"product_uuid {9b4ef3a0-1c2d-4e5f-8a6b-7c8d9e0f1a2b}\n", ilHatPlus,
       "Line 1: product_uuid \"{9b4ef3a0-1c2d-4e5f-8a6b-7c8d9e0f1a2b}\" is no UUID: give 8-4-4-4-12 hex digits"},
  };
  // Each case gets its own sources, so no layout or text is left over from the one before.
  for (const auto& c : cases) {
    TSettingsSources sources;
    sources.text = c.text;
    sources.layout = c.layout;
    const TSettingsImage image = BuildSettingsImage(sources, Capacity);
    EXPECT_EQ(c.failure, image.failure.detail) << c.text;
    EXPECT_EQ(TFailureKind::FormatError, image.failure.kind) << c.text;
    // Only what the HAT layout alone holds asks for it.
    const bool forHat = c.failure.find("only the HAT layout has") != std::string::npos;
    EXPECT_EQ(forHat ? std::vector{THint::ChooseHatLayout} : std::vector<THint>{}, image.failure.hints) << c.text;
    EXPECT_EQ(c.failure.substr(0, c.failure.find(':')), "Line " + std::to_string(image.failure.line)) << c.text;
    EXPECT_TRUE(image.bytes.empty());
  }
}

// The steps reuse one set of sources and change it as they go, so their order matters. These
// messages carry no line number, because the trouble lies in a file and not in the text.
TEST(SettingsTextRead, FilesBesideTheTextThatTheLayoutRefuses) {
  TSettingsSources sources;
  sources.text = Head;
  sources.layout = ilHat;
  // Plain letters are no compiled overlay, and a HAT takes nothing else as a DT file.
  sources.dtFile = Bytes("name");
  EXPECT_EQ("The DT file is no compiled overlay: it does not start with d0 0d fe ed. An overlay's name goes into a "
            "dt_blob.",
            BuildSettingsImage(sources, Capacity).failure.detail);
  sources.layout = ilHatPlus;
  // The reverse case: a real overlay start, but in a layout that stores a name.
  sources.dtFile = std::vector<uint8_t>{0xD0, 0x0D, 0xFE, 0xED};
  // Reading alone already refuses this, before any image is built, and it gives the hint as well.
  const TSettingsContent plus = ReadSettingsText(sources);
  EXPECT_EQ("The DT file is a compiled overlay, which only the HAT layout has: a HAT+ names its overlay in a "
            "dt_blob",
            plus.failure.detail);
  EXPECT_EQ(TFailureKind::FormatError, plus.failure.kind);
  EXPECT_EQ(std::vector{THint::ChooseHatLayout}, plus.failure.hints);
  // The overlay would still be refused under HAT+, so it is taken out before the custom files are
  // tried.
  sources.dtFile.reset();
  // One file with no bytes, not an empty list of files.
  sources.customFiles = {{}};
  EXPECT_EQ("A custom file is empty: the Pi drops the HAT node for an empty atom.",
            BuildSettingsImage(sources, Capacity).failure.detail);
  // The layout is still HAT+, so there is no GPIO atom: 12 of header, 41 of vendor atom and 8 +
  // 5000 + 2 of custom atom make 5063.
  sources.customFiles = {std::vector<uint8_t>(5000, 1)};
  EXPECT_EQ("The image needs 5063 bytes, more than the chip's 4096.",
            BuildSettingsImage(sources, Capacity).failure.detail);
}
