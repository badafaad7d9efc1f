/*
 * Takes HAT and HAT+ EEPROM images to settings text and back, to see that the same bytes return.
 * An image starts from Image() or a bare THatImageWriter, gains its atoms, gets Eeplen() after the
 * last one and goes through WriteSettingsText(); Rebuilt() then turns the text and its files into
 * bytes again. Images that the text cannot reproduce must be refused with an exact message.
 */
#include "settings_text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hat_image_writer.h"
#include "settings_text_reader.h"

namespace {
const char UuidCanonical[] = "9b4ef3a0-1c2d-4e5f-8a6b-7c8d9e0f1a2b";
const std::vector<uint8_t> Uuid = THatImageWriter::UuidBytes(UuidCanonical, TWriterUuidOrder::Reversed);
// Starts with the flattened device tree magic, 0xD00DFEED. An overlay atom holding these bytes
// goes to a file of its own, whereas one holding plain text such as "my-overlay" becomes a dt_blob
// line.
const std::vector<uint8_t> Overlay = {0xD0, 0x0D, 0xFE, 0xED, 0x00, 0x00, 0x00, 0x40, 0x01};
constexpr uint32_t Capacity = 4096;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The atom count is given by hand and includes the vendor atom at index 0, so Image(6, 2) must be
// followed by five more atoms.
THatImageWriter Image(uint16_t atoms, uint8_t version, const std::string& vendor = "ACME") {
  THatImageWriter w(Capacity);
  w.Crc(TWriterCrc::Arc).Header(atoms, 0, version).Vendor(0, Uuid, 0x1234, 0xFFFB, vendor, "Board");
  return w;
}

// The text and its files built again.
std::vector<uint8_t> Rebuilt(const TSettingsText& written) {
  TSettingsSources sources;
  sources.text = written.text;
  sources.layout = written.layout;
  // There is a single slot for the overlay, so with several files the last would win; the images
  // here hold at most one.
  for (const TSettingsFile& file : written.files) sources.dtFile = file.bytes;
  const TSettingsImage image = BuildSettingsImage(sources, Capacity);
  EXPECT_EQ("", image.failure.detail);
  return image.bytes;
}
}  // namespace

TEST(SettingsTextWrite, TheTextOfAHatPlusImage) {
  THatImageWriter w = Image(6, 2);
  // Three shapes of custom data: "Hello" fits on one quoted line, text with a line break becomes a
  // block in which # and quotes stand as they are, and the bytes 00 01 are written as hex.
  w.Atom(3, 1, Bytes("my-overlay")).Atom(4, 2, Bytes("Hello")).Atom(4, 3, Bytes("two\nlines # \"x\""));
  w.Atom(4, 4, {0x00, 0x01}).Power(5, 3000).Eeplen();
  const TSettingsText written = WriteSettingsText(w.Image(), "dir/board", "board.txt");
  ASSERT_EQ("", written.failure);
  EXPECT_EQ(ilHatPlus, written.layout);
  // Strings and the quote that opens a text block on the keyword's line, as the platform's dumper writes them.
  EXPECT_EQ(std::string("# zorvane-cli --layout hatplus build --settings board.txt -o board.eep builds this HAT+ "
                        "image (header version 2) again\nproduct_uuid ") +
                UuidCanonical +
                "\nproduct_id 0x1234\nproduct_ver 0xfffb\nvendor \"ACME\"\nproduct \"Board\"\ncurrent_supply 3000\n"
                "dt_blob \"my-overlay\"\ncustom_data \"Hello\"\ncustom_data \"\ntwo\nlines # \"x\"\\\"\n"
                "custom_data\n00 01\nend\n",
            written.text);
  EXPECT_TRUE(written.files.empty());
  EXPECT_EQ(w.Written(), Rebuilt(written));
}

TEST(SettingsTextWrite, EveryImageFormBuildsBackToItsBytes) {
  std::vector<uint8_t> pins(28, 0), pins1(18, 0);
  pins[2] = 0x80;
  pins[4] = 0xA1;
  pins[27] = 0xE3;
  pins1[17] = 0xC4;
  std::vector<uint8_t> binary;
  for (int i = 0; i < 40; ++i) binary.push_back(static_cast<uint8_t>(i * 7));
  // The NUL is appended as a char, because a string literal converted to std::string would stop at
  // it and lose "after".
  const std::vector<uint8_t> text = Bytes(std::string("line \"one\" # kept\r\n\\back\tslash\n") + '\0' + "after");
  std::vector<std::pair<const char*, THatImageWriter>> images;
  {
    THatImageWriter w = Image(6, 1);
    w.Gpio(1, 0x93, 2, pins).Atom(3, 2, Overlay).Atom(4, 3, binary).Atom(4, 4, text).GpioBank1(5, 0x68, pins1);
    images.emplace_back("hat_in_full", w);
  }
  {
    THatImageWriter w = Image(3, 1);
    w.Gpio(1, 0, 0, {}).Atom(3, 2, Bytes("name-in-a-hat")).Eeplen();
    images.emplace_back("hat_naming_its_overlay", w);
  }
  {
    THatImageWriter w(Capacity);
    w.Crc(TWriterCrc::Arc).Header(2, 0, 2).Vendor(0, std::vector<uint8_t>(16, 0), 0, 0, "", "");
    w.Atom(4, 1, {0xFF});
    images.emplace_back("hat_plus_zero_uuid_and_empty_texts", w);
  }
  {
    THatImageWriter w = Image(3, 2);
    // The 0 mA supply must still get its line: the header counts three atoms, and leaving one out
    // would change the rebuilt bytes.
    w.Atom(3, 1, Bytes("name")).Power(2, 0);
    images.emplace_back("hat_plus_power_supply_of_0_ma", w);
  }
  for (auto& [name, w] : images) {
    SCOPED_TRACE(name);
    w.Eeplen();
    const TSettingsText written = WriteSettingsText(w.Image(), "board");
    ASSERT_EQ("", written.failure);
    EXPECT_EQ(w.Written(), Rebuilt(written)) << written.text;
    // And once more through the text: settings, image, settings, image.
    std::vector<uint8_t> again = Rebuilt(written);
    // Rebuilt() returns only the written bytes, so pad to the full capacity with 0xFF, the value
    // of erased EEPROM.
    again.resize(Capacity, 0xFF);
    const TSettingsText rewritten = WriteSettingsText(again, "board");
    EXPECT_EQ(written.text, rewritten.text);
  }
  {
    // A backslash before a quote would be written as \\", which holds the \" that ends a text block.
    THatImageWriter w = Image(2, 2);
    w.Atom(4, 1, Bytes("say \\\"hi\n")).Eeplen();
    const TSettingsText written = WriteSettingsText(w.Image(), "board");
    EXPECT_NE(std::string::npos, written.text.find("\ncustom_data\n73 61 79 20 5c 22 68 69 0a\nend\n")) << written.text;
    EXPECT_EQ(w.Written(), Rebuilt(written));
  }
  THatImageWriter w = Image(3, 1);
  w.Gpio(1, 0, 0, {}).Atom(3, 2, Overlay).Eeplen();
  const TSettingsText written = WriteSettingsText(w.Image(), "dir/board");
  ASSERT_EQ(1u, written.files.size());
  EXPECT_EQ("dir/board-overlay.dtbo", written.files[0].name);
  EXPECT_EQ(Overlay, written.files[0].bytes);
  // The text names the overlay file but has no dt_blob line, so whoever builds from it must supply
  // the file separately, as Rebuilt() does. The directory is part of the file's name but is left
  // out here.
  EXPECT_NE(std::string::npos, written.text.find("compiled overlay in board-overlay.dtbo: give"));
  EXPECT_EQ(std::string::npos, written.text.find("dt_blob"));
}

TEST(SettingsTextWrite, RefusesWhatTheTextCannotBuildAgain) {
  std::vector<std::pair<THatImageWriter, std::string>> cases;
  {
    THatImageWriter w(Capacity);
    w.Header(1).Vendor(0, Uuid, 1, 1, "ACME", "Board");
    cases.emplace_back(w, "The image is in the classic layout: the settings text builds HAT and HAT+ images with "
                          "CRC-16/ARC only.");
  }
  cases.emplace_back(Image(1, 2, "ACME #1"), "The vendor text holds \"#\": the settings text cannot carry it.");
  cases.emplace_back(Image(1, 2, "A \"B\""), "The vendor text holds a double quote: the settings text cannot carry it.");
  {
    THatImageWriter w = Image(2, 2);
    w.Atom(3, 1, Bytes("-bad"));
    cases.emplace_back(w, "The image cannot be written as settings text: Line 7: the overlay name \"-bad\" starts "
                          "with \"-\": an overlay's name starts with a letter or a digit");
  }
  {
    THatImageWriter w = Image(2, 2);
    w.Atom(7, 1, {1});
    cases.emplace_back(w, "Atom 1 (0x0007 unknown) has no keyword in the settings text.");
  }
  {
    THatImageWriter w = Image(2, 1);
    w.Gpio(1, 0x09, 0, {});
    cases.emplace_back(w, "The image cannot be written as settings text: Line 7: gpio_drive \"9\" is out of range: "
                          "give 0 to 8");
  }
  {
    THatImageWriter w = Image(4, 1);
    // Custom data precedes the overlay name here, an order the rebuilt image does not keep, so the
    // two differ from atom 2's type onwards. Its offset is 12 bytes of file header, 41 of vendor
    // atom and 40 of GPIO atom: 93, or 0x5D.
    w.Gpio(1, 0, 0, {}).Atom(4, 2, {1}).Atom(3, 3, Bytes("ovl"));
    cases.emplace_back(w, "The image cannot be written as settings text: built from it, the bytes would differ at "
                          "offset 0x005D, in atom 2 (0x0004 custom data).");
  }
  {
    THatImageWriter w = Image(2, 1);
    // Atom 1 starts at 12 + 41 = 53, or 0x35; after its 8-byte header come the drive and power
    // bytes, so 0x3F is the first pin. The value 0x01 sets a function without bit 7, which marks a
    // pin as used.
    w.Gpio(1, 0, 0, std::vector<uint8_t>(28, 0x01));
    cases.emplace_back(w, "The image cannot be written as settings text: built from it, the bytes would differ at "
                          "offset 0x003F, in atom 1 (0x0002 GPIO map).");
  }
  for (auto& [w, failure] : cases) {
    w.Eeplen();
    const TSettingsText written = WriteSettingsText(w.Image(), "board");
    EXPECT_EQ(failure, written.failure);
  }
}
