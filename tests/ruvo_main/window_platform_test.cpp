// Building and exchanging as the platform does: layouts, raw files, files that
// never load wrong silently, lint before flash, any bus and address, settings kept.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fstream>

#include "hat_image_writer.h"
#include "temp_dir.h"
#include "window_commands_fixture.h"
#include "zorvane_settings.h"

namespace {
// The process id keeps test processes that run side by side off each other's files. Nothing here
// deletes the file; each test removes its own.
std::string TempFile(const std::string& name) {
  return testing::TempDir() + "/zorvane-" + std::to_string(getpid()) + "-" + name;
}

// Binary mode keeps the bytes as they are. The stream is a temporary that closes at the end of the
// statement, so the file is complete before the program opens it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
}  // namespace

TEST_F(WindowCommands, HatPlusLayoutBuildsThePlatformsBytes) {
  // The layout comes first because it decides what InitAndValidate builds.
  Choose("miLayoutHatPlus");
  InitAndValidate("ACME", "Board", "1", "1");

  THatImageWriter expected(4096);
  expected.Crc(TWriterCrc::Arc).Header(1, 0, 2);
  // The UUID is read back from the page, since the test does not choose it. Everything else in the
  // expected image is fixed, so the comparison covers every byte.
  expected.Vendor(0, THatImageWriter::UuidBytes(Text("eUUID"), TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  expected.Eeplen();
  EXPECT_EQ(expected.Image(), *w.ctlr->Buffer());
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "Atoms"}), Tabs()) << "no GPIO map in a HAT+";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WindowCommands, ARawImageOpensAtAddressZeroAndLeavesTheRest) {
  // The image starts zero-filled: what the file does not hold stays zero.
  const std::string file = TempFile("board.eep");
  WriteBytes(file, {'R', '-', 'P', 'i', 1, 0, 0, 0});
  w.dialogs->AnswerOpenFile(file);
  Choose("miOpen");
  const std::vector<std::string> dump = Dump();
  // The whole 4096-byte image is dumped, 256 lines of 16 bytes, although the file holds only eight
  // bytes.
  ASSERT_EQ(256u, dump.size());
  EXPECT_EQ("0000: 52 2D 50 69 01 00 00 00 00 00 00 00 00 00 00 00    R-Pi............", dump[0]);
  std::remove(file.c_str());
}

TEST_F(WindowCommands, AFileThatLoadsWithWarningsSaysSoInOneBox) {
  const std::string file = TempFile("cut.hex");
  // The first record puts 16 bytes at address 0. The second puts one byte at 0x1000, which is
  // 4096, the first address past a 4096-byte image. No end-of-file record (type 01) follows. Both
  // record checksums are right, so they give no cause for a message of their own.
  std::ofstream(file) << "\xEF\xBB\xBF  :10000000522D5069010002005D0000000100000057\n:0110000000EF\n";
  w.dialogs->AnswerOpenFile(file);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miOpen");
  // One box has to carry both complaints: the checks below look for the capacity and for the cut
  // in the same detail text.
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Warning, Messages()[0].kind);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("24C64")) << "the capacity that would hold it";
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("cut short")) << Messages()[0].detail;
  // A load with warnings still counts as a load, so no error may be left behind.
  EXPECT_EQ("", w.ctlr->LastError());
  // rfind with start position 0 is a prefix test: it gives 0 only when the line begins with this
  // text.
  EXPECT_EQ(0u, Dump()[0].rfind("0000: 52 2D 50 69", 0)) << "the byte-order mark and the blanks were skipped";
  std::remove(file.c_str());
}

TEST_F(WindowCommands, TheFlashConfirmationListsWhatTheImageBreaks) {
  THatImageWriter image(4096);
  image.Header(2).Vendor(0, {}, 1, 1, "ACME", "Board").SpoilLastCrc().Gpio(1, 0, 0, {}).Eeplen();
  w.chip->Load(0, image.Image());
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the problems after the load
  Choose("miLoad");
  w.chip->Fill(0xFF);  // a chip that differs from the image: the flash asks
  w.dialogs->AnswerMessage(TMsgButton::Cancel);
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the flash was stopped
  Choose("miFlash");
  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ("Confirm flash : all previous datas will be destroyed", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("Atom 0: CRC mismatch")) << Messages()[1].detail;

  w.chip->Fill(0xFF);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");
  w.chip->Fill(0x00);
  w.dialogs->AnswerMessage(TMsgButton::Cancel);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miFlash");
  const TMessage& asked = Messages()[Messages().size() - 2];
  EXPECT_NE(std::string::npos, asked.detail.find("holds no HAT data")) << asked.detail;
}

TEST_F(WindowCommands, TheI2cDeviceChosenIsUsedNamedInErrorsAndRemembered) {
  w.system.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(3, "CP2112 SMBus Bridge");
  w.dialogs->AnswerChipPlace(TChipPlace{"/dev/i2c-3", 0x51});
  Choose("miI2cDevice");
  ASSERT_EQ(2u, w.dialogs->OfferedBuses().size());
  EXPECT_EQ("CP2112 SMBus Bridge", w.dialogs->OfferedBuses()[1].adapterName);
  EXPECT_EQ(0x51, w.ctlr->Place().address);

  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");  // the chip is still at /dev/i2c-0
  ASSERT_EQ(1u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("/dev/i2c-3")) << Messages()[0].detail;

  w.chip->SetPlace({"/dev/i2c-3", 0x51});
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the chip is blank
  Choose("miLoad");
  EXPECT_EQ(256u, Dump().size());

  std::vector<std::string> warnings;
  const TSettings remembered = LoadSettings(w.SettingsPath(), warnings);
  EXPECT_EQ("/dev/i2c-3", remembered.place.devicePath);
  EXPECT_EQ(0x51, remembered.place.address);
}

TEST_F(WindowCommands, TheI2cDeviceDialogTakesANumberOrAnAdaptersNameAndRefusesAnEmptyOrSharedOne) {
  w.system.Adapter(9, "i2c-gpio-hat-id").Adapter(11, "twin").Adapter(12, "twin");
  for (const std::string& typed : {std::string("9"), w.system / "/dev/i2c-9", std::string("i2c-gpio-hat-id")}) {
    w.dialogs->AnswerChipPlace(TChipPlace{"/dev/i2c-0", 0x50});
    Choose("miI2cDevice");
    w.dialogs->AnswerChipPlace(TChipPlace{typed, 0x50});
    Choose("miI2cDevice");
    EXPECT_EQ(w.system / "/dev/i2c-9", w.ctlr->Place().devicePath) << typed;
  }
  EXPECT_TRUE(Messages().empty());
  const struct {
    const char* typed;
    const char* detail;
  } refused[] = {{"", "No I2C device is given"}, {"twin", "(buses 11 and 12)"}};
  for (const auto& c : refused) {
    // Refused in the dialog, which stays open; then cancelled.
    w.dialogs->AnswerChipPlace(TChipPlace{c.typed, 0x51});
    w.dialogs->AnswerChipPlace(std::nullopt);
    Choose("miI2cDevice");
    ASSERT_FALSE(w.dialogs->Refusals().empty()) << c.typed;
    EXPECT_EQ("eDevice", w.dialogs->Refusals().back().field);
    EXPECT_NE(std::string::npos, w.dialogs->Refusals().back().text.find(c.detail)) << w.dialogs->Refusals().back().text;
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(w.system / "/dev/i2c-9", w.ctlr->Place().devicePath);
    EXPECT_EQ(0x50, w.ctlr->Place().address);
  }
}

TEST(WindowSettings, CapacityPageSizeAndLayoutChosenAreThereNextTimeButNotACommandLinesDevice) {
  TTestSeams seams(TSim24Cxx::For(ec64));
  // A copy of the usual options with another place, as a command line would give it. The second
  // window below gets the options without that change.
  TStartOptions once = seams.Options();
  once.devicePath = "/dev/i2c-7";
  once.address = 0x52;
  {
    // The inner scope destroys this window before the next one is created, so the second can know
    // the choices only from what was saved.
    const auto window = TfHatEeprom::Create(seams.Seams(), once);
    EXPECT_EQ("/dev/i2c-7", seams.ctlr->Place().devicePath);
    dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miC64"))->activate();
    dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miLayoutHat"))->activate();
    dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miPage16"))->activate();
    EXPECT_EQ(ps16, seams.ctlr->PageSize());
  }
  const auto window = TfHatEeprom::Create(seams.Seams(), seams.Options());
  EXPECT_EQ(ec64, seams.ctlr->Capacity());
  EXPECT_EQ(ilHat, seams.ctlr->Layout());
  EXPECT_EQ(ps16, seams.ctlr->PageSize());
  // The check marks are tested apart from the controller: a restored value with the wrong menu
  // item marked would mislead the user.
  EXPECT_TRUE(dynamic_cast<Gtk::RadioMenuItem*>(FindWidget(*window, "miPage16"))->get_active());
  EXPECT_TRUE(dynamic_cast<Gtk::RadioMenuItem*>(FindWidget(*window, "miC64"))->get_active());
  EXPECT_TRUE(dynamic_cast<Gtk::RadioMenuItem*>(FindWidget(*window, "miLayoutHat"))->get_active());
  // Other settings were saved while /dev/i2c-7 was in use, and saving them must not carry the
  // command line's place along.
  EXPECT_EQ("/dev/i2c-0", seams.ctlr->Place().devicePath) << "--device is for one run";
  EXPECT_EQ(0x50, seams.ctlr->Place().address);
}

TEST_F(WindowCommands, AboutShowsTheVersionBox) {
  Choose("miAbout");
  EXPECT_EQ(1, w.dialogs->AboutBoxes());
}

// Validate with the Vendor page's current supply and overlay name, in the
// layouts that take them; the Atoms page names both.
TEST_F(WindowCommands, ValidateBuildsThePowerAndOverlayNameAtoms) {
  // The atom data is the bare characters, six bytes with no terminating zero.
  const std::vector<uint8_t> name = {'m', 'y', '-', 'h', 'a', 't'};
  // A plain HAT takes the overlay name but no supply, so its current stays 0. The HAT+ takes both.
  // The flag selects which expected image is built.
  struct {
    const char* layout;
    const char* supply;
    bool plus;
  } cases[] = {{"miLayoutHat", "0", false}, {"miLayoutHatPlus", "3000", true}};
  for (const auto& c : cases) {
    Choose(c.layout);
    Choose("miInitAtoms");
    Type("eVendor", "ACME");
    Type("eProduct", "Board");
    Type("eCurrentSupply", c.supply);
    Type("eOverlayName", "my-hat");
    Choose("miValidateAtom");

    THatImageWriter expected(4096);
    // Three atoms in either case: vendor, GPIO map and name for a HAT; vendor, name and power
    // supply for a HAT+. Only the version, 1 or 2, differs in the header.
    expected.Crc(TWriterCrc::Arc).Header(3, 0, c.plus ? 2 : 1);
    expected.Vendor(0, THatImageWriter::UuidBytes(Text("eUUID"), TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
    if (c.plus) {
      // Without a GPIO map the name moves up to atom 1 and the supply becomes atom 2. In the HAT
      // branch the map is atom 1 and the name atom 2. The index is part of each atom, so a wrong
      // order would fail the comparison.
      expected.Atom(3, 1, name).Power(2, 3000);
    } else {
      expected.Gpio(1, 0, 0, {}).Atom(3, 2, name);
    }
    expected.Eeplen();
    EXPECT_EQ(expected.Image(), *w.ctlr->Buffer()) << c.layout;
    const std::vector<std::string> lines = MemoLines(w.Find<Gtk::TextView>("mProblems"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Overlay name: my-hat"), lines.end()) << c.layout;
    // Comparing with the flag tests both directions: the supply line must be there for the HAT+
    // and must be absent for the HAT.
    EXPECT_EQ(c.plus, std::find(lines.begin(), lines.end(), "Power supply: 3,000 mA") != lines.end()) << c.layout;
    EXPECT_EQ(c.supply, Text("eCurrentSupply")) << "filled again from the image";
    EXPECT_EQ("my-hat", Text("eOverlayName"));
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WindowCommands, ValidateRefusesWhatTheLayoutCannotHold) {
  struct {
    const char* layout;
    const char* supply;
    const char* name;
    const char* why;
  } cases[] = {
      {"miLayoutHat", "500", "", "only a HAT+ has a power-supply atom"},
      {"miLayoutClassic", "0", "my-hat", "not a compiled overlay"},
      // The overlay-name rule of every front end.
      {"miLayoutHatPlus", "0", "-bad", "The overlay name \"-bad\" starts with \"-\": an overlay's name starts with a "
                                       "letter or a digit."},
      {"miLayoutHat", "0", " my-hat", "The overlay name \" my-hat\" starts with \" \""},
  };
  for (const auto& c : cases) {
    Choose(c.layout);
    if (&c != &cases[0]) w.dialogs->AnswerMessage(TMsgButton::Discard);  // the values refused before
    InitAndValidate("ACME", "Board", "1", "1");
    const TEpromBuffer before = *w.ctlr->Buffer();
    Type("eCurrentSupply", c.supply);
    Type("eOverlayName", c.name);
    w.dialogs->AnswerMessage(TMsgButton::OK);
    Choose("miValidateAtom");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(TMsgKind::Error, Messages().back().kind);
    EXPECT_NE(std::string::npos, Messages().back().detail.find(c.why)) << Messages().back().detail;
    EXPECT_EQ(before, *w.ctlr->Buffer()) << "nothing built";
  }
}

// The GPIO page's editor: a pin's function and pull by name, the box showing
// the byte, and Validate building the map the page shows.
TEST_F(WindowCommands, TheGpioEditorSetsAPinAndValidateBuildsThePagesMap) {
  Choose("miLayoutHat");
  InitAndValidate("ACME", "Board", "1", "1");
  // The baseline: a map that nobody edited is still written, as atom 1 with every pin byte zero.
  THatImageWriter untouched(4096);
  untouched.Crc(TWriterCrc::Arc).Header(2, 0, 1);
  untouched.Vendor(0, THatImageWriter::UuidBytes(Text("eUUID"), TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  untouched.Gpio(1, 0, 0, {}).Eeplen();
  EXPECT_EQ(untouched.Image(), *w.ctlr->Buffer()) << "an untouched GPIO page builds the all-zero map";

  auto& pin = w.Find<Gtk::ComboBoxText>("cbGpioPin");
  pin.set_active(0);
  EXPECT_EQ("2", pin.get_active_text()) << "GPIO 0 and 1 carry the ID EEPROM";
  // The list starts at GPIO 2, so index 2 is GPIO 4. That is why the box read below is eaGPIO4.
  pin.set_active(2);
  w.Find<Gtk::ComboBoxText>("cbGpioFunction").set_active(1);
  w.Find<Gtk::ComboBoxText>("cbGpioPull").set_active(1);
  EXPECT_EQ("OUTPUT", w.Find<Gtk::ComboBoxText>("cbGpioFunction").get_active_text());
  EXPECT_EQ("UP", w.Find<Gtk::ComboBoxText>("cbGpioPull").get_active_text());
  w.Find<Gtk::Button>("bSetGpio").clicked();
  // The byte is 0x80 for a pin in use, plus 0x20 for pull value 1 (UP), plus 0x01 for function 1
  // (OUTPUT), together 0xA1.
  EXPECT_EQ("0xA1", Text("eaGPIO4"));
  // Typed straight into the box, so one Validate has to take up both a value set by the editor and
  // one typed by hand.
  Type("eaGPIOBank", "0x13");
  Choose("miValidateAtom");

  THatImageWriter edited(4096);
  edited.Crc(TWriterCrc::Arc).Header(2, 0, 1);
  edited.Vendor(0, THatImageWriter::UuidBytes(Text("eUUID"), TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  // The pin bytes count from GPIO 0, so the fifth entry is GPIO 4.
  edited.Gpio(1, 0x13, 0, {0, 0, 0, 0, 0xA1}).Eeplen();
  EXPECT_EQ(edited.Image(), *w.ctlr->Buffer());
  const std::vector<std::string> lines = MemoLines(w.Find<Gtk::TextView>("mProblems"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GPIO 4: OUTPUT, UP"), lines.end());
  EXPECT_TRUE(Messages().empty());

  const TEpromBuffer before = *w.ctlr->Buffer();
  // 0x81 marks GPIO 1 as used. The page accepts the text, and it is Validate that has to refuse it
  // and leave the earlier image in place.
  Type("eaGPIO1", "0x81");
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miValidateAtom");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("GPIO 1 cannot be set: GPIO 0 and 1 carry the ID EEPROM, and the map ends at 45.", Messages()[0].text);
  EXPECT_EQ(before, *w.ctlr->Buffer());
}

// Starting once rewrote the file (comments and other keys gone), and a file with
// one stray line was replaced by defaults at the first Settings click.
TEST(WindowSettings, AreWrittenOnlyWhenChangedKeepingTheRestAndNeverOverAFileThatDoesNotParse) {
  TTestSeams seams(TSim24Cxx::For(ec64));
  const std::string path = seams.SettingsPath();
  // The file mixes keys the program uses with a comment and a key it does not, so a save that
  // rebuilt the file from the known settings would lose something visible.
  const std::string mine =
      "# jig 2\n[chip]\ncapacity=24c64\ndevice=/dev/i2c-3\naddress=0x51\nspeed=fast\n[image]\nlayout=hat\n";
  WriteText(path, mine);
  {
    const auto window = TfHatEeprom::Create(seams.Seams(), seams.Options());
    window->show();
    // Pending events are run first, so a write put off until after the window is shown would be
    // caught too.
    RunPendingEvents();
    EXPECT_EQ(mine, ReadText(path)) << "written at start";
    // 24c128 differs from the 24c64 in the file, so this is a real change and has to be saved.
    dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miC128"))->activate();
    const std::string saved = ReadText(path);
    // Only the capacity line may have a new value; the other three pieces must come through as
    // they were.
    for (const char* kept : {"# jig 2\n", "speed=fast\n", "capacity=24c128\n", "device=/dev/i2c-3\n"})
      EXPECT_NE(std::string::npos, saved.find(kept)) << kept << " in\n" << saved;
    EXPECT_TRUE(seams.dialogs->Messages().empty());
  }

  // The capacity line is good on its own, but the stray line keeps the file as a whole from
  // parsing.
  const std::string stray = "[chip]\ncapacity=24c256\nstray line\n";
  WriteText(path, stray);
  const auto window = TfHatEeprom::Create(seams.Seams(), seams.Options());
  // Queued before the window is shown, because the box about the file comes up while show and the
  // events after it run.
  seams.dialogs->AnswerMessage(TMsgButton::OK);
  window->show();
  RunPendingEvents();
  ASSERT_EQ(1u, seams.dialogs->Messages().size());
  EXPECT_NE(std::string::npos, seams.dialogs->Messages()[0].detail.find("\u201cstray line\u201d"))
      << seams.dialogs->Messages()[0].detail;
  // Two changes, each of which would normally save. The file must stay as it is, and neither click
  // may bring up a second box.
  dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miC128"))->activate();
  dynamic_cast<Gtk::MenuItem*>(FindWidget(*window, "miLayoutHat"))->activate();
  RunPendingEvents();
  EXPECT_EQ(stray, ReadText(path));
  EXPECT_EQ(1u, seams.dialogs->Messages().size()) << "said once";
}

// A HAT+ has no GPIO page: its Vendor page says why, in one line.
TEST_F(WindowCommands, TheVendorPageOfAHatPlusSaysItCarriesNoGpioMap) {
  auto& note = w.Find<Gtk::Label>("lNoGpioMap");
  Choose("miLayoutHatPlus");
  Choose("miInitAtoms");
  EXPECT_TRUE(note.get_visible());
  EXPECT_EQ("A HAT+ carries no GPIO map: the HAT layout has one (Settings menu).", note.get_text());
  Choose("miLayoutHat");
  EXPECT_FALSE(note.get_visible()) << "a new board of the layout chosen";
  Choose("miValidateAtom");
  EXPECT_FALSE(note.get_visible());
  const auto hasGpioTab = [this] {
    const std::vector<std::string> tabs = Tabs();
    return std::find(tabs.begin(), tabs.end(), "GPIO") != tabs.end();
  };
  EXPECT_TRUE(hasGpioTab());
  Choose("miLayoutHatPlus");
  Choose("miInitAtoms");
  Choose("miValidateAtom");
  EXPECT_TRUE(note.get_visible()) << "the image built is a HAT+";
  EXPECT_FALSE(hasGpioTab());
}
