// "Import settings…" and "Export settings…": the platform's settings text into
// an image on the pages and back, with the files it names beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include "hat_image_writer.h"
#include "temp_dir.h"
#include "window_commands_fixture.h"

namespace {
// Imports and exports settings text through the window's menu commands, with the dialogs' answers
// queued beforehand because the dialogs come up while the command runs. A test writes a text into
// its temporary folder, chooses the command, then compares the buffer, the pages and the message
// boxes. HatSettings and HatImage describe one board as text and as bytes, so a change to one
// needs the matching change in the other. Messages() keeps growing through a test, so the second
// box is checked at index 1.
const char Uuid[] = "12345678-9abc-def0-1234-56789abcdef0";

const std::string HatSettings = std::string("product_uuid ") + Uuid +
                                "\n"
                                "product_id 0x0001\n"
                                "product_ver 2\n"
                                "vendor \"ACME\"\n"
                                "product \"Board\"\n"
                                "gpio_drive 3\n"
                                "setgpio 4 OUTPUT UP\n"
                                "custom_data \"hello\"\n";

std::vector<uint8_t> HatImage() {
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(3, 0, 1);
  w.Vendor(0, THatImageWriter::UuidBytes(Uuid, TWriterUuidOrder::Reversed), 1, 2, "ACME", "Board");
  // "gpio_drive 3" gives the 3, and "setgpio 4 OUTPUT UP" gives 0xA1 at index 4; the four zeros
  // before it are GPIO 0 to 3, which the text does not set.
  w.Gpio(1, 3, 0, {0, 0, 0, 0, 0xA1}).Atom(4, 2, {'h', 'e', 'l', 'l', 'o'}).Eeplen();
  return w.Image();
}

class WindowSettingsText : public WindowCommands {
 protected:
  // Chooses the command and file; boxes is how many boxes are then answered OK.
  void Import(const std::string& file, int boxes = 0) { Run(TFileChoice::ImportSettings, "miImportSettings", file, boxes); }
  void Export(const std::string& file, int boxes = 0) { Run(TFileChoice::ExportSettings, "miExportSettings", file, boxes); }
  // Queues the file, then one OK for each box, and only then chooses the item. A box that needs
  // another button has to be queued by the test itself.
  void Run(TFileChoice choice, const char* item, const std::string& file, int boxes) {
    w.dialogs->AnswerFile(choice, file);
    for (int i = 0; i < boxes; ++i) w.dialogs->AnswerMessage(TMsgButton::OK);
    Choose(item);
  }
  TTempDir dir;
};
}  // namespace

TEST_F(WindowSettingsText, ImportBuildsThePlatformsBytesAndFillsThePages) {
  Choose("miLayoutHat");
  WriteText(dir / "board.txt", HatSettings);
  Import(dir / "board.txt");
  EXPECT_EQ(HatImage(), *w.ctlr->Buffer());
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Custom [0]", "Atoms"}), Tabs());
  EXPECT_EQ("ACME", Text("eVendor"));
  EXPECT_EQ("0xA1", Text("eaGPIO4"));
  EXPECT_EQ("0x03", Text("eaGPIOBank"));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WindowSettingsText, ExportedSettingsImportToTheSameBytesWithTheOverlayBesideThem) {
  Choose("miLayoutHat");
  // A compiled overlay: the text cannot carry it, so it goes into a file beside it.
  WriteText(dir / "board.txt", HatSettings + "dt_blob\nd00dfeed 0000 0010\nend\n");
  Import(dir / "board.txt");
  // A copy, so that the second import is compared with these bytes and not with the live buffer.
  const TEpromBuffer imported = *w.ctlr->Buffer();
  ASSERT_TRUE(Messages().empty());

  std::filesystem::create_directory(dir / "out");
  Export(dir / "out/copy.txt", 1);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Information, Messages()[0].kind);
  EXPECT_EQ(dir / "out/copy-overlay.dtbo", Messages()[0].detail);
  // The length is given because the fifth byte is zero: without it the string would end after four
  // bytes.
  EXPECT_EQ(std::string("\xD0\x0D\xFE\xED\x00\x00\x00\x10", 8), ReadText(dir / "out/copy-overlay.dtbo"));

  Choose("miInitAtoms");
  // Queued by hand, since Run() answers boxes with OK and this question needs Discard.
  w.dialogs->AnswerFile(TFileChoice::ImportSettings, dir / "out/copy.txt");
  w.dialogs->AnswerMessage(TMsgButton::Discard);  // the image imported first
  Choose("miImportSettings");
  EXPECT_EQ(imported, *w.ctlr->Buffer()) << "the named overlay is read from beside the text";
  EXPECT_EQ(2u, Messages().size()) << "the export's box and the question only";
}

TEST_F(WindowSettingsText, RefusalsAndWarningsSayTheLine) {
  Choose("miLayoutHatPlus");
  const TEpromBuffer before = *w.ctlr->Buffer();
  WriteText(dir / "typo.txt", "product_id 1\nvendr \"ACME\"\n");
  Import(dir / "typo.txt", 1);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Error, Messages()[0].kind);
  EXPECT_EQ("\"typo.txt\" was not imported.", Messages()[0].text);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("Line 2")) << Messages()[0].detail;
  EXPECT_EQ(before, *w.ctlr->Buffer());

  WriteText(dir / "cut.txt", std::string("product_uuid ") + Uuid + "\nvendor \"ACME\"\nproduct \"Board # rev 2\"\n");
  Import(dir / "cut.txt", 1);
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ(TMsgKind::Warning, Messages()[1].kind);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("Line 3")) << Messages()[1].detail;
  EXPECT_EQ("Board ", Text("eProduct")) << "cut at the # as the platform's builder cuts it";
}

TEST_F(WindowSettingsText, ImportReadsNoSideFileOutsideTheTextsFolderAndNamesTheLayoutAGpioMapNeeds) {
  Choose("miLayoutHat");
  const TEpromBuffer before = *w.ctlr->Buffer();
  std::filesystem::create_directory(dir / "texts");
  // The file really exists, so the refusal comes from the "/" in its name and not from a missing
  // file.
  WriteText(dir / "secret.dtbo", std::string("\xD0\x0D\xFE\xED", 4));
  WriteText(dir / "texts/board.txt", HatSettings + "# The device tree is the compiled overlay in ../secret.dtbo: give "
                                                   "it beside this text as the DT file\n");
  Import(dir / "texts/board.txt", 1);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Error, Messages()[0].kind);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("Line 9: the DT file \"../secret.dtbo\" holds a \"/\""))
      << Messages()[0].detail;
  EXPECT_EQ(before, *w.ctlr->Buffer());

  Choose("miLayoutHatPlus");
  // The same text that imports under the HAT layout is refused here, at the first of its two GPIO
  // lines.
  WriteText(dir / "gpio.txt", HatSettings);
  Import(dir / "gpio.txt", 1);
  ASSERT_EQ(2u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("Line 6: gpio_drive: this text carries a GPIO map, which only "
                                                         "the HAT layout has. Choose the HAT layout (Settings > HAT "
                                                         "layout)."))
      << Messages()[1].detail;
}

TEST_F(WindowSettingsText, ExportRefusesTextsTheFormatCannotQuoteAndImportTheClassicLayout) {
  Choose("miLayoutHatPlus");
  InitAndValidate("AC\"ME", "Board", "1", "1");
  Export(dir / "board.txt", 1);
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("The settings were not exported.", Messages()[0].text);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("vendor")) << Messages()[0].detail;
  EXPECT_FALSE(std::filesystem::exists(dir / "board.txt"));

  Choose("miLayoutClassic");
  // A button but no file is queued: the refusal is expected before a file is asked for.
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miImportSettings");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("The settings text builds HAT and HAT+ images.", Messages()[1].text);
}
