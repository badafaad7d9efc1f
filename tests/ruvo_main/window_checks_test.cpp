// Help > Check the connection… and Check the Pi…: the same lines as zorvane-cli
// doctor and pi-check, the settings named by their menus.
#include <gtest/gtest.h>

#include "hat_image_writer.h"
#include "window_commands_fixture.h"

TEST_F(WindowCommands, CheckTheConnectionShowsTheWayToTheChipAndGoesOnToBusNine) {
  // Adapters 1 and 9 are set up but no 0, and the chip sits on bus 9, so the check has to report
  // the HAT ID bus as missing and still find the chip.
  w.system.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(9, "i2c-gpio-9");
  w.chip->SetPlace({w.system / "/dev/i2c-9", 0x50});
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckConnection");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Information, Messages()[0].kind);
  EXPECT_EQ("The chip answered at 0x50.", Messages()[0].text);
  const std::string& detail = Messages()[0].detail;
  // The strings include their line breaks: the advice must stand directly under its finding, and
  // nothing may follow on the line.
  for (const char* line : {"⚠ HAT ID bus: no /dev/i2c-0; bus 9 is there, /dev/i2c-9 (i2c-gpio-9), and is checked below\n"
                           "    use Settings > I2C device…: 9\n",
                           "✓ Stack: 0x50 answers (HAT or HAT+)\n"})
    EXPECT_NE(std::string::npos, detail.find(line)) << detail;

  // Same buses, but a silent chip: the verdict turns from information to warning.
  w.chip->SetPresent(false);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckConnection");
  EXPECT_EQ(TMsgKind::Warning, Messages().back().kind);
  EXPECT_EQ("The chip did not answer at 0x50. On the way to it:", Messages().back().text);
  // Covers both runs: the check must not write to the chip.
  EXPECT_TRUE(w.chip->Writes().empty());
}

TEST_F(WindowCommands, CheckThePiComparesWhatTheFirmwareReadWithTheChip) {
  THatImageWriter image(4096);
  image.Crc(TWriterCrc::Arc).Header(1);
  image.Vendor(0, THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed), 2, 3,
               "ACME", "Board");
  image.Eeplen();
  w.chip->Load(0, image.Image());
  const std::string hat = "/proc/device-tree/hat/";
  // Device tree strings end in a zero byte. The explicit length keeps it: "ACME" plus the zero is
  // 5 bytes, where a string made from the literal alone would stop at 4. The UUID below is 36
  // characters plus one.
  w.system.File(hat + "vendor", std::string("ACME\0", 5)).File(hat + "product", std::string("Board\0", 6));
  w.system.File(hat + "uuid", std::string("f325ec9b-256a-49ef-800b-06e10b83ccf4\0", 37));
  w.system.File(hat + "product_id", std::string("0x0002\0", 7)).File(hat + "product_ver", std::string("0x0003\0", 7));
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckPi");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Information, Messages()[0].kind);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("✓ product_ver  0x0003 ")) << Messages()[0].detail;
  EXPECT_TRUE(Messages()[0].tableDetail);  // its columns line up

  // One property now differs, 4 against the 3 in the chip, and that alone must change the verdict.
  w.system.File(hat + "product_ver", std::string("0x0004\0", 7));
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miCheckPi");
  EXPECT_EQ(TMsgKind::Warning, Messages().back().kind);
  EXPECT_EQ("The Pi did not take the board as the chip holds it.", Messages().back().text);
  EXPECT_NE(std::string::npos, Messages().back().detail.find("✗ product_ver  0x0004 "));
  // Comparing leaves the chip's contents as they were loaded.
  EXPECT_EQ(image.Image(), std::vector<uint8_t>(w.chip->Memory().begin(), w.chip->Memory().begin() + 4096));
}
