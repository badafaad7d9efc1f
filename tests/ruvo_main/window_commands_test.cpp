// The menu commands end to end: the real window over a simulated chip, the
// dialogs answered by a script, each command started through its menu item.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "hat_image_writer.h"
#include "uuid_text.h"
#include "window_commands_fixture.h"

namespace {
namespace fs = std::filesystem;

// Test data that is no HAT image. The cast keeps the low eight bits: byte 0 is 5, byte 1 is 18,
// and byte 20 comes to 265 and is stored as 9. Neighbouring dump lines differ, so a line out of
// place shows up.
std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
  return bytes;
}

// A HAT image with vendor, GPIO and one custom atom of 5 payload bytes.
std::vector<uint8_t> ImageWithCustom() {
  THatImageWriter w(4096);
  w.Header(3, 0, 1).Vendor(0, std::vector<uint8_t>(16, 0x11), 7, 2, "ACME", "Board").Gpio(1, 0, 0, {});
  // The header announces 3 atoms, so this third one, with count 2, has to be there for the image
  // to be consistent.
  w.Atom(4, 2, {'H', 'e', 'l', 'l', 'o'}).Eeplen();
  return w.Image();
}

fs::path TempFolder() {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  // The test's name and the process number keep tests running side by side out of each other's
  // files. Later calls in the same test get the same folder, as create_directories accepts one
  // that exists.
  fs::path folder = fs::path(testing::TempDir()) / (std::string("zorvane-") + test->name() + "-" +
                                                    std::to_string(getpid()));
  fs::create_directories(folder);
  return folder;
}

// A file of the given text in this test's own folder.
std::string FileWith(const char* name, const std::string& text) {
  const std::string file = (TempFolder() / name).string();
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the path is returned.
  std::ofstream(file) << text;
  return file;
}

// Two Intel HEX records: 0x10 data bytes for address 0000, beginning with the signature R-Pi, and
// the end record. The closing 57 makes the first record's bytes add up to a multiple of 256: the
// others sum to 425, and 425 + 87 is 512.
const char FirstRecordOnly[] = ":10000000522D5069010002005D0000000100000057\n:00000001FF\n";

// The chip is a 24C32 that nothing has been loaded into: 4096 bytes of 0xFF, which the tests below
// rely on as their starting state.
class BlankChipWindow : public WindowCommands {
 protected:
  BlankChipWindow() : WindowCommands(TSim24Cxx::For(ec32)) {}
};

// The same with a 24C16, for which a test must also choose the capacity in the menu before it
// loads.
class Blank24C16Window : public WindowCommands {
 protected:
  Blank24C16Window() : WindowCommands(TSim24Cxx::For(ec16)) {}
};
}  // namespace

TEST_F(BlankChipWindow, LoadShowsTheBlankImageAndSaysItHoldsNoHatData) {
  LoadChipWithoutHeader();

  const std::vector<std::string> dump = Dump();
  // 4096 bytes at 16 to a line make 256 lines.
  ASSERT_EQ(256u, dump.size());
  EXPECT_EQ("0000: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................", dump[0]);
  // No GPIO page: zeros there would look like a GPIO map.
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "Atoms"}), Tabs());
  EXPECT_EQ("0", Text("eNumAtoms"));
  EXPECT_EQ("0", Text("eELen"));
  EXPECT_EQ("0", Text("eVersion"));
  // A byte 0xFF is not valid UTF-8 and GTK text has to be, so each is shown as the replacement
  // character U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", Text("eRPi")) << "four bytes 0xFF";
  // Without a vendor atom the page shows zeros and empty texts, not the 0xFF bytes read from the
  // chip.
  EXPECT_EQ("{00000000-0000-0000-0000-000000000000}", Text("eUUID"));
  EXPECT_EQ("0x0000", Text("eaVendorCRC"));
  EXPECT_EQ("", Text("eVendor"));
  EXPECT_EQ("", Text("eProduct"));
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Information, Messages()[0].kind);
  EXPECT_EQ("The chip is blank (every byte 0xFF).", Messages()[0].text);
  EXPECT_EQ("The chip is blank (every byte 0xFF)", w.Find<Gtk::Label>("lLayout").get_text());
}

TEST_F(BlankChipWindow, ControlShortcutsStartTheirCommands) {
  const auto press = [&](guint key) {
    const bool handled = gtk_accel_groups_activate(G_OBJECT(w.window->gobj()), key, GDK_CONTROL_MASK);
    // The command's job has to end before the next key, or two commands would overlap.
    FinishJob(*w.window);
    return handled;
  };
  // No file chosen: the shortcut is shown to reach its command without a file being read or
  // written.
  w.dialogs->AnswerOpenFile(std::nullopt);
  EXPECT_TRUE(press(GDK_KEY_o));
  w.dialogs->AnswerSaveFile(std::nullopt);
  EXPECT_TRUE(press(GDK_KEY_s));
  w.dialogs->AnswerMessage(TMsgButton::OK);  // the chip is blank
  EXPECT_TRUE(press(GDK_KEY_r));
  EXPECT_EQ(256u, Dump().size()) << "Ctrl+R loads the chip";
  // Quit goes last, since the keys before it need a window that still takes commands. Nothing was
  // changed, so no answer is queued for it.
  EXPECT_TRUE(press(GDK_KEY_q));
}

TEST_F(BlankChipWindow, InitAtomsThenValidateBuildsTheImage) {
  Choose("miInitAtoms");
  // Init atoms fills the Vendor page but builds no image, so there is no Buffer tab yet and the
  // CRC box is empty.
  EXPECT_EQ(std::vector<std::string>{"Vendor"}, Tabs());
  EXPECT_EQ("tsVendor", PageOnDisplay());
  EXPECT_EQ("1", Text("eProductID"));
  EXPECT_EQ("< your company>", Text("eVendor"));
  EXPECT_EQ("", Text("eaVendorCRC"));
  const std::string firstUuid = Text("eUUID");
  // 36 characters of UUID and the two braces.
  EXPECT_EQ(38u, firstUuid.size());

  Type("eVendor", "ACME");
  Type("eProduct", "Board");
  Choose("miValidateAtom");

  // After the signature come version 1, a zero, 2 atoms (02 00), the total length 0x5D (5D 00 00
  // 00), low byte first, and then the start of the vendor atom, type 1 and count 0.
  EXPECT_EQ("0000: 52 2D 50 69 01 00 02 00 5D 00 00 00 01 00 00 00    R-Pi....].......", Dump()[0]);
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Atoms"}), Tabs());
  // Tabs have appeared on both sides of the Vendor page, and it must still be the one on display.
  EXPECT_EQ("tsVendor", PageOnDisplay()) << "commands never select a page";
  // 12 bytes of header, 8 + 33 for the vendor atom and 8 + 32 for the GPIO atom: 93, or 0x5D.
  EXPECT_EQ("93", Text("eELen"));
  // 16 bytes of UUID, 2 of product ID, 2 of version, 2 of string lengths, 4 for "ACME", 5 for
  // "Board" and 2 of CRC: 33.
  EXPECT_EQ("33", Text("eaVendorLen"));
  EXPECT_EQ("32", Text("eaGPIOLen"));
  // This CRC can be a fixed number because the GPIO atom holds nothing that changes from run to
  // run. The vendor atom holds a fresh UUID, so its CRC is not compared.
  EXPECT_EQ("0x18FB", Text("eaGPIOCRC"));
  EXPECT_EQ("1", Text("eaGPIONo"));
  EXPECT_EQ("0", Text("eaVendorNo"));
  EXPECT_NE(firstUuid, Text("eUUID")) << "Validate makes a new UUID";
  EXPECT_EQ(std::string("R-Pi"), std::string(w.ctlr->Atoms().header.signature.data(), 4));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BlankChipWindow, NewUuidChangesOnlyTheUuid) {
  Choose("miInitAtoms");
  const std::string before = Text("eUUID");
  // A copy, not a reference, since the buffer is compared with its earlier state at the end.
  const TEpromBuffer image = *w.ctlr->Buffer();
  w.Find<Gtk::Button>("bNewUUID").clicked();
  EXPECT_NE(before, Text("eUUID"));
  // The box and the decoded vendor data change together; the image bytes do not follow until
  // Validate.
  EXPECT_EQ(UuidText(w.ctlr->Atoms().vendor.uuid), Text("eUUID"));
  EXPECT_EQ(image, *w.ctlr->Buffer());
}

TEST_F(BlankChipWindow, FlashAnsweredWithCancelOrClosedWritesNothing) {
  InitAndValidate("ACME", "Board", "1", "1");
  // Closing the box must count as Cancel. Each round needs two answers, in the order the boxes
  // appear.
  for (TMsgButton answer : {TMsgButton::Cancel, TMsgButton::Closed}) {
    w.dialogs->AnswerMessage(answer);
    w.dialogs->AnswerMessage(TMsgButton::OK);  // the flash was stopped
    Choose("miFlash");
    // Checked in each round, so a write after either answer is caught.
    EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), w.chip->Memory());
  }
  // Two rounds of a question and a notice that the flash was stopped.
  ASSERT_EQ(4u, Messages().size());
  EXPECT_EQ("Confirm flash : all previous datas will be destroyed", Messages()[0].text);
  EXPECT_EQ(0u, Messages()[0].detail.find("On /dev/i2c-0 at 0x50, ")) << Messages()[0].detail;
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::Cancel, TMsgButton::Flash}), Messages()[0].buttons);
  // Cancel is the default, so Enter pressed without reading does not overwrite the chip.
  EXPECT_EQ(TMsgButton::Cancel, Messages()[0].defaultButton);
  EXPECT_EQ("The flash was stopped.", Messages()[1].text);
}

TEST_F(BlankChipWindow, FlashThenLoadShowsTheSameImage) {
  InitAndValidate("ACME", "Board", "1", "1");
  const std::vector<std::string> built = Dump();
  w.dialogs->AnswerMessage(TMsgButton::Flash);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miFlash");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("Done", Messages()[1].text);

  w.Find<Gtk::MenuItem>("miC16").activate();  // a different image in memory, then back
  w.Find<Gtk::MenuItem>("miC32").activate();
  Choose("miLoad");
  // The capacity changes replaced the image in memory, so these lines can only have come back from
  // the chip.
  EXPECT_EQ(built, Dump());
  EXPECT_EQ("ACME", Text("eVendor"));
}

TEST_F(BlankChipWindow, FlashOntoAWriteProtectedChipShowsTheErrorNotDone) {
  InitAndValidate("ACME", "Board", "1", "1");
  w.chip->SetWriteProtect(true);
  w.dialogs->AnswerMessage(TMsgButton::Flash);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miFlash");

  // The question and the error, with no "Done" box after them.
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ(TMsgKind::Error, Messages()[1].kind);
  EXPECT_EQ("Error write array", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("write-protected")) << Messages()[1].detail;
}

TEST_F(BlankChipWindow, BlankAsksThenSaysDoneInItsOwnWordsAndLeavesImageAndDump) {
  LoadChipWithoutHeader();
  // The chip is filled with zeros behind the window's back; otherwise it would be blank already
  // and the erase would prove nothing.
  w.chip->Fill(0x00);
  const std::vector<std::string> dump = Dump();
  w.dialogs->AnswerMessage(TMsgButton::Erase);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miBlank");
  // The first box is the load's note that the chip is blank, so the erase's own begin at index 1.
  ASSERT_EQ(3u, Messages().size());
  EXPECT_EQ("Erase the whole 24C32 on /dev/i2c-0 at 0x50?", Messages()[1].text);
  EXPECT_EQ(TMsgButton::Cancel, Messages()[1].defaultButton);
  EXPECT_EQ("Done", Messages()[2].text);
  // 4096 bytes in pages of 32 make 128 pages.
  EXPECT_EQ("The chip is erased: 128 pages set to 0xFF and verified.", Messages()[2].detail);
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), w.chip->Memory());
  EXPECT_EQ(dump, Dump());
}

TEST_F(BlankChipWindow, BlankOfAWriteProtectedChipShowsTheError) {
  w.chip->Fill(0x00);
  w.chip->SetWriteProtect(true);
  w.dialogs->AnswerMessage(TMsgButton::Erase);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miBlank");
  // Nothing was loaded here, so the boxes are just the question and the error.
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("Error blank eeprom", Messages()[1].text);
}

TEST_F(Blank24C16Window, SmallerChipDumpsFewerLines) {
  // The capacity is chosen before the load because the window reads as many bytes as the menu
  // says, not as many as the chip has.
  w.Find<Gtk::MenuItem>("miC16").activate();
  EXPECT_TRUE(w.Find<Gtk::RadioMenuItem>("miC16").get_active());
  EXPECT_FALSE(w.Find<Gtk::RadioMenuItem>("miC32").get_active());
  LoadChipWithoutHeader();
  // 2048 bytes at 16 to a line.
  EXPECT_EQ(128u, Dump().size());
  // A 24C16 answers at eight addresses, one for each block of 256 bytes. The second KiB starts at
  // byte 1024, which is block 4, hence 0x50 + 4.
  EXPECT_EQ(0x54, w.chip->Reads().back().chipAddress) << "its second KiB read from the block it starts in";
}

TEST_F(BlankChipWindow, ValidateBeforeAnythingRefusesTheVersionBox) {
  const TEpromBuffer image = *w.ctlr->Buffer();
  w.dialogs->AnswerMessage(TMsgButton::OK);
  // No Init atoms came first, so the Vendor page holds no usable number.
  Choose("miValidateAtom");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(
      "\"eProductVer\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
      "Press Abort to kill the program.",
      Messages()[0].text);
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::OK, TMsgButton::Abort}), Messages()[0].buttons);
  EXPECT_EQ(TMsgButton::OK, Messages()[0].defaultButton);
  // A refusal must come before the image is touched, and it adds no tabs.
  EXPECT_EQ(image, *w.ctlr->Buffer());
  EXPECT_EQ(std::vector<std::string>{"Buffer"}, Tabs());
}

TEST_F(BlankChipWindow, ValidateRefusesOutOfRangeAndTooLongWithOneButton) {
  // One more than a one-byte string length can count, so 255 would be the longest that fits.
  const std::string tooLong(256, 'v');
  // The two numbers lie one past either end of what is accepted: 65535 is the highest unsigned
  // 16-bit value and -32768 the lowest signed one.
  const struct {
    std::string id, version, vendor, product, text;
  } cases[] = {
      {"1", "65536", "A", "B", "\"65536\" is out of range"},
      {"-32769", "1", "A", "B", "\"-32769\" is out of range"},
      {"1", "1", tooLong, "B", "Vendor is too long"},
      {"1", "1", "A", tooLong, "Product is too long"},
  };
  // The loop variable refers into the array itself, so comparing addresses tells the first case
  // from the others.
  for (const auto& c : cases) {
    // The values refused are still in their boxes: Init atoms asks before it resets them.
    if (&c != &cases[0]) w.dialogs->AnswerMessage(TMsgButton::Discard);
    Choose("miInitAtoms");
    // Taken after Init atoms and before Validate, so the comparison below isolates what the
    // refused Validate did.
    const TEpromBuffer image = *w.ctlr->Buffer();
    Type("eProductID", c.id);
    Type("eProductVer", c.version);
    Type("eVendor", c.vendor);
    Type("eProduct", c.product);
    w.dialogs->AnswerMessage(TMsgButton::OK);
    Choose("miValidateAtom");
    ASSERT_FALSE(Messages().empty());
    // The message must begin with the expected text; what follows it is left open.
    EXPECT_EQ(0u, Messages().back().text.find(c.text)) << Messages().back().text;
    // Unlike a number that cannot be read, these refusals offer no Abort.
    EXPECT_EQ(std::vector<TMsgButton>{TMsgButton::OK}, Messages().back().buttons);
    EXPECT_EQ(image, *w.ctlr->Buffer());
    EXPECT_EQ(std::vector<std::string>{"Vendor"}, Tabs());
  }
}

TEST_F(BlankChipWindow, MinusOneIsStoredAsFFFF) {
  // Both spellings reach the same 16 bits: -1 wraps to 0xFFFF, and $FFFF is hexadecimal in
  // Pascal's notation. The boxes then show the stored value, unsigned, as 65535.
  InitAndValidate("ACME", "Board", "-1", "$FFFF");
  EXPECT_EQ(0xFFFF, w.ctlr->Atoms().vendor.pid);
  EXPECT_EQ("65535", Text("eProductID"));
  EXPECT_EQ("65535", Text("eProductVer"));
}

// The invalid number's box names the box and what it takes, and puts the focus
// there; Abort over changes asks before it ends anything.
TEST_F(BlankChipWindow, AnInvalidNumberNamesItsBoxAndAbortOverChangesAsksFirst) {
  InitAndValidate("ACME", "Board", "1", "1");
  const TEpromBuffer built = *w.ctlr->Buffer();
  // Typed after a successful Validate, so there are changes to lose, which is what makes Abort ask
  // a second question.
  Type("eProductVer", "1.5");
  w.dialogs->AnswerMessage(TMsgButton::Abort);
  w.dialogs->AnswerMessage(TMsgButton::Cancel);
  Choose("miValidateAtom");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ(0u, Messages()[0].text.find("\"1.5\" is an invalid integer.")) << Messages()[0].text;
  EXPECT_EQ("Product version takes a whole number from 0 to 65535, as in 1 or 0x0100.", Messages()[0].detail);
  EXPECT_EQ((std::vector<TMsgButton>{TMsgButton::OK, TMsgButton::Abort}), Messages()[0].buttons);
  EXPECT_EQ("Quit Zorvane and lose the changes?", Messages()[1].text);
  EXPECT_EQ(TMsgButton::Cancel, Messages()[1].defaultButton);
  // Cancel leaves the window usable: the focus is in the refused box, with its text as typed and
  // the built image untouched.
  EXPECT_TRUE(w.Find<Gtk::Entry>("eProductVer").is_focus());
  EXPECT_EQ("1.5", Text("eProductVer"));
  EXPECT_EQ(built, *w.ctlr->Buffer());
}

// Init atoms resets the Vendor page's boxes: over values typed there it asks first.
TEST_F(BlankChipWindow, InitAtomsOverTypedValuesAsksAndCancelKeepsThem) {
  Choose("miInitAtoms");
  Choose("miInitAtoms");  // nothing typed: no question
  EXPECT_TRUE(Messages().empty());
  Type("eVendor", "ACME");
  w.dialogs->AnswerMessage(TMsgButton::Cancel);
  Choose("miInitAtoms");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("Init atoms and lose the values typed?", Messages()[0].text);
  EXPECT_EQ(TMsgButton::Cancel, Messages()[0].defaultButton);
  // Cancel must leave the typed value; the Discard below shows that the same command resets it
  // once allowed.
  EXPECT_EQ("ACME", Text("eVendor"));
  w.dialogs->AnswerMessage(TMsgButton::Discard);
  Choose("miInitAtoms");
  EXPECT_EQ("< your company>", Text("eVendor"));
}

// Not a fixture test: the window is made inside the statement under test, so it lives and dies in
// the child process.
TEST(WindowCommandsDeath, AbortEndsTheProgramWithStatusOne) {
  // In this style the child starts the test program afresh instead of forking from one that may
  // already have threads running, which a fork would not carry over.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        TWindowUnderTest w;
        w.dialogs->AnswerMessage(TMsgButton::Abort);
        w.Find<Gtk::MenuItem>("miValidateAtom").activate();
      },
      testing::ExitedWithCode(1), "");
  // Over changes, once the user chose to lose them.
  EXPECT_EXIT(
      {
        TWindowUnderTest w;
        w.Find<Gtk::MenuItem>("miInitAtoms").activate();
        w.Find<Gtk::MenuItem>("miValidateAtom").activate();
        w.Find<Gtk::Entry>("eProductVer").set_text("x");
        w.dialogs->AnswerMessage(TMsgButton::Abort);
        w.dialogs->AnswerMessage(TMsgButton::Discard);
        w.Find<Gtk::MenuItem>("miValidateAtom").activate();
      },
      testing::ExitedWithCode(1), "");
}

TEST_F(WindowCommands, CustomPageShowsTheFirstCustomPayload) {
  w.chip->Load(0, ImageWithCustom());
  Choose("miLoad");
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Custom [0]", "Atoms"}), Tabs());
  // The atom's count, not its place among custom atoms: vendor is 0, GPIO 1, this one 2.
  EXPECT_EQ("2", Text("eaCustomNo"));
  // The length in the atom's header takes in the CRC: 5 bytes of "Hello" and 2 more.
  EXPECT_EQ("7", Text("eaCustomLen"));
  const std::vector<std::string> payload = MemoLines(w.Find<Gtk::TextView>("mCustom"));
  ASSERT_EQ(1u, payload.size());
  EXPECT_NE(std::string::npos, payload[0].find("48 65 6C 6C 6F")) << payload[0];
  EXPECT_NE(std::string::npos, payload[0].find("Hello")) << payload[0];
}

TEST_F(WindowCommands, CustomPageOnDisplayThenAChipWithoutOneDisplaysThePageAfterIt) {
  w.chip->Load(0, ImageWithCustom());
  Choose("miLoad");
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  // The Custom page has to be on display when the next load takes it away.
  pages.set_current_page(pages.page_num(w.Find<Gtk::Widget>("tsCustom")));

  THatImageWriter image(4096);
  image.Header(2).Vendor(0, {}, 1, 1, "ACME", "Board").Gpio(1, 0, 0, {}).Eeplen();
  // Clears the old image first, so nothing of the custom atom can be left behind the new one.
  w.chip->Fill(0xFF);
  w.chip->Load(0, image.Image());
  Choose("miLoad");

  EXPECT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Atoms"}), Tabs());
  // Buffer is the first tab, so landing on Atoms shows that the display moved to the neighbour and
  // not back to the start.
  EXPECT_EQ("tsAtoms", PageOnDisplay());
}

TEST_F(WindowCommands, TruncatedAtomListShowsWhatWasDecodedThenWarns) {
  THatImageWriter image(4096);
  // The last header announces 5000 bytes of data, more than the whole 4096-byte image, so the list
  // breaks off after the vendor atom.
  image.Header(2).Vendor(0, {}, 1, 1, "ACME", "Board").AtomHeader(4, 1, 5000);
  w.chip->Load(0, image.Image());
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");
  // What came before the break is still decoded and shown.
  EXPECT_EQ("ACME", Text("eVendor"));
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ(TMsgKind::Warning, Messages()[0].kind);
  EXPECT_EQ("Error parsing datas", Messages()[0].text);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("truncated or inconsistent")) << Messages()[0].detail;
}

TEST_F(WindowCommands, FailedLoadKeepsThePagesAndSaysWhy) {
  w.chip->Load(0, ImageWithCustom());
  Choose("miLoad");
  const std::vector<std::string> dump = Dump();
  // The chip now differs from what is on display, so any byte taken over from the failed load
  // would show in the dump.
  w.chip->Fill(0x00);
  w.chip->NackFromTransfer(0);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");
  // The first load raised no box, as its image was in order, so this one is the failure's.
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("Error read array", Messages()[0].text);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("/dev/i2c-0")) << Messages()[0].detail;
  EXPECT_EQ(dump, Dump());
  EXPECT_EQ("ACME", Text("eVendor"));
}

TEST_F(WindowCommands, SaveThenOpenIntoABlankImageRestoresIt) {
  w.chip->Load(0, Pattern(4096));
  LoadChipWithoutHeader();
  const std::vector<std::string> dump = Dump();
  const std::string file = (TempFolder() / "board.hex").string();
  w.dialogs->AnswerSaveFile(file);
  Choose("miSave");
  ASSERT_TRUE(fs::exists(file));
  auto& status = w.Find<Gtk::Label>("lStatus");
  EXPECT_EQ("Saved board.hex", status.get_text());
  EXPECT_TRUE(status.get_visible());

  // The image in memory is replaced by a blank one; without that, an Open that did nothing would
  // pass.
  w.chip->Fill(0xFF);
  LoadChipWithoutHeader();
  // Asserts that the blank image really took the old one's place before the file is opened.
  ASSERT_NE(dump, Dump());
  w.dialogs->AnswerOpenFile(file);
  Choose("miOpen");
  EXPECT_EQ(dump, Dump());
  EXPECT_EQ(Pattern(4096), *w.ctlr->Buffer());
  // Save and Open report in the status line, not in a box.
  EXPECT_EQ(2u, Messages().size()) << "only the two loads' boxes";
  EXPECT_EQ("Opened board.hex (no HAT data)", status.get_text());
}

TEST_F(WindowCommands, OpenWithOnlyTheFirstRecordChangesOnlyTheFirstLine) {
  w.chip->Load(0, Pattern(4096));
  LoadChipWithoutHeader();
  const std::vector<std::string> before = Dump();
  w.dialogs->AnswerOpenFile(FileWith("first.hex", FirstRecordOnly));
  Choose("miOpen");
  const std::vector<std::string> after = Dump();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ("0000: 52 2D 50 69 01 00 02 00 5D 00 00 00 01 00 00 00    R-Pi....].......", after[0]);
  // The record covers bytes 0 to 15, exactly one dump line. Opening a file lays its bytes over the
  // image and does not clear the rest.
  EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), after.begin() + 1));
}

TEST_F(WindowCommands, OpenOnlyShowsTheBufferTabBesideTheOthers) {
  // Init atoms leaves the Vendor tab alone on show, so the Buffer tab below must come from the
  // Open, which adds no decoded pages.
  Choose("miInitAtoms");
  w.dialogs->AnswerOpenFile(FileWith("first.hex", FirstRecordOnly));
  Choose("miOpen");
  EXPECT_EQ((std::vector<std::string>{"Buffer", "Vendor"}), Tabs());
}

TEST_F(WindowCommands, FailedOpenChangesNothingAndSaysWhere) {
  w.chip->Load(0, Pattern(4096));
  LoadChipWithoutHeader();
  const std::vector<std::string> dump = Dump();
  // The second record's checksum is off by one: its bytes 04 01 02 03 04 add up to 0x0E, which
  // calls for F2, not F1.
  w.dialogs->AnswerOpenFile(
      FileWith("bad.hex", ":10000000522D5069010002005D0000000100000057\n:0400000001020304F1\n:00000001FF\n"));
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miOpen");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("Error read hex file", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("line 2")) << Messages()[1].detail;
  // The first record was good, yet none of it may reach the image: the file is taken whole or not
  // at all.
  EXPECT_EQ(dump, Dump());
  EXPECT_EQ(Pattern(4096), *w.ctlr->Buffer());
}

TEST_F(WindowCommands, SaveAsksBeforeReplacingAFile) {
  const std::string file = FileWith("board.hex", "precious\n");

  w.dialogs->AnswerSaveFile(file);
  // No is also the default, so the existing file survives an unread Enter.
  w.dialogs->AnswerMessage(TMsgButton::No);
  Choose("miSave");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("\"board.hex\" already exists. Replace it?", Messages()[0].text);
  EXPECT_EQ(TMsgButton::No, Messages()[0].defaultButton);
  std::ifstream kept(file);
  EXPECT_EQ("precious", std::string(std::istreambuf_iterator<char>(kept), {}).substr(0, 8));

  w.dialogs->AnswerSaveFile(file);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miSave");
  std::ifstream replaced(file);
  std::string first;
  std::getline(replaced, first);
  // A colon starts an Intel HEX record, so the old text is gone.
  EXPECT_EQ(':', first[0]);
}

TEST_F(WindowCommands, FailedSaveSaysWhy) {
  // The folder "missing" is not created, so the file cannot be opened for writing and the system's
  // reason must reach the user.
  const std::string file = (TempFolder() / "missing" / "board.hex").string();
  w.dialogs->AnswerSaveFile(file);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miSave");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("Error write hex file", Messages()[0].text);
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("No such file or directory")) << Messages()[0].detail;
}

TEST(WindowMenu, PageSizeItemsSetThePageSizeAndCarryTheCheckMark) {
  TWindowUnderTest w;
  const struct {
    const char* name;
    const char* caption;
    TPageSize size;
  } items[] = {{"miPage8", "8 bytes", ps8},       {"miPage16", "16 bytes", ps16},   {"miPage32", "32 bytes", ps32},
               {"miPage64", "64 bytes", ps64},     {"miPage128", "128 bytes", ps128}, {"miPage256", "256 bytes", ps256},
               {"miPageAuto", "Automatic", psAutomatic}};
  EXPECT_TRUE(w.Find<Gtk::RadioMenuItem>("miPageAuto").get_active());
  // Automatic is active from the start and comes last in the list, so choosing it is a real change
  // too, back from 256 bytes.
  for (const auto& item : items) {
    EXPECT_EQ(item.caption, dynamic_cast<Gtk::Label&>(*w.Find<Gtk::MenuItem>(item.name).get_child()).get_text());
    w.Find<Gtk::MenuItem>(item.name).activate();
    EXPECT_EQ(item.size, w.ctlr->PageSize()) << item.name;
    // All seven are checked after each choice, so a check mark left on the previous item is
    // caught. The items are told apart by address.
    for (const auto& other : items)
      EXPECT_EQ(w.Find<Gtk::RadioMenuItem>(other.name).get_active(), &other == &item) << item.name << " " << other.name;
  }
}

TEST(WindowMenu, CapacityItemsSetTheCapacityAndCarryTheCheckMark) {
  TWindowUnderTest w;
  const std::pair<const char*, TEpromCapacity> items[] = {{"miC16", ec16},   {"miC256", ec256}, {"miCM01", ec1024},
                                                          {"miC64", ec64},   {"miC512", ec512}, {"miC128", ec128},
                                                          {"miC32", ec32}};
  for (const auto& [name, capacity] : items) {
    w.Find<Gtk::MenuItem>(name).activate();
    EXPECT_EQ(w.ctlr->Capacity(), capacity) << name;
    // The buffer takes the new size at once, without a load.
    EXPECT_EQ(w.ctlr->Buffer()->size(), CapacityBytes[capacity]);
    for (const char* other : {"miC16", "miC32", "miC64", "miC128", "miC256", "miC512", "miCM01"}) {
      // One side is made a std::string because comparing two char pointers would compare
      // addresses, not text.
      EXPECT_EQ(w.Find<Gtk::RadioMenuItem>(other).get_active(), other == std::string(name)) << name << " " << other;
    }
  }
  // No image had been loaded or built, so changing its size asks nothing.
  EXPECT_TRUE(w.dialogs->Messages().empty());
}
