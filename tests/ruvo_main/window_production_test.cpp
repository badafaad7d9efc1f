// "Program next board": the image on screen with a UUID of its own for every
// board, after one question, flashed and verified, counted beside the menu,
// recorded in the registry (production.sqlite beside the log unless one is
// set) and logged in the CSV chosen on first use.
#include <gtest/gtest.h>

#include <glib.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "atom_decoder.h"
#include "production_log.h"
#include "production_registry.h"
#include "temp_dir.h"
#include "hat_image_writer.h"
#include "name_uuid.h"
#include "uuid_text.h"
#include "window_commands_fixture.h"

namespace {
// Lines come back without their newline. A file that cannot be opened gives an empty list, so a
// missing log shows up as a wrong line count.
std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class WindowProduction : public WindowCommands {
 protected:
  WindowProduction() { InitAndValidate("ACME", "Board", "1", "1"); }
  std::string Status() { return w.Find<Gtk::Label>("lStatus").get_text(); }

  TTempDir folder;
  const std::string log = folder / "boards.csv";
  static constexpr const char* Namespace = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
};
}  // namespace

TEST_F(WindowProduction, EveryBoardGetsItsOwnUuidAndALogLineAfterOneQuestion) {
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miProgramNext");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_EQ("Program the next board with the image on screen?", Messages()[0].text);
  EXPECT_EQ("It is written to the EEPROM at 0x50 on /dev/i2c-0 with the serial number and UUID of the board's own "
            "from the registry " + folder / "production.sqlite" + ", every atom kept "
            "(0x0001 vendor info, 0x0002 GPIO map), verified, and logged in " + log + ".",
            Messages()[0].detail);
  const std::string first = Text("eUUID");
  EXPECT_EQ(*w.ctlr->Buffer(), w.chip->Memory()) << "flashed and verified";
  EXPECT_EQ("Board 1 written and verified; 1 good, 0 failed", Status()) << "the serial the registry gave";

  w.chip->Fill(0xFF);  // the next board on the bench
  Choose("miProgramNext");  // the log is not asked for again
  const std::string second = Text("eUUID");
  EXPECT_NE(first, second);
  EXPECT_EQ("Board 2 written and verified; 2 good, 0 failed", Status());
  EXPECT_EQ(1u, Messages().size()) << "the image of the board before asks nothing";
  LayOut(*w.window);
  int width = 0, height = 0;
  w.window->get_size(width, height);
  EXPECT_EQ(700, width) << "the status gives way rather than widen the window";
  // Cut short on screen, it is still copied whole.
  auto& status = w.Find<Gtk::Label>("lStatus");
  ASSERT_TRUE(status.get_selectable());
  status.select_region(0, -1);
  int start = 0, end = 0;
  ASSERT_TRUE(status.get_selection_bounds(start, end));
  EXPECT_EQ(Status().size(), static_cast<size_t>(end - start));

  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ(ProductionLogHeader, lines[0]);
  EXPECT_NE(std::string::npos, lines[1].find("," + first + ",passed")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find("," + second + ",passed")) << lines[2];
  const std::vector<TBoardRecord> rows = OpenRegistry(folder / "production.sqlite")->Boards();
  ASSERT_EQ(2u, rows.size()) << "the command line's policy: the registry beside the log";
  EXPECT_EQ("2", rows[1].serial);
}

TEST_F(WindowProduction, AFailedBoardIsLoggedAsFailedAndNotCounted) {
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miProgramNext");
  w.chip->Fill(0xFF);
  w.chip->SetWriteProtect(true);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miProgramNext");

  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ(TMsgKind::Error, Messages()[1].kind);
  EXPECT_EQ("Board 2 failed; 1 good, 1 failed", Status()) << "the failed board's own serial";
  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_NE(std::string::npos, lines[2].find(",failed")) << lines[2];
}

// The quit question runs the main loop: a board can end while it waits for the answer.
TEST_F(WindowProduction, ABoardThatEndsWhileTheQuitQuestionWaitsIsLoggedAsItEnded) {
  const auto endTheBoard = [this] {
    w.gate->Release();
    while (w.window->JobRunning()) Glib::MainContext::get_default()->iteration(true);
  };
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  w.gate->HoldAt(10);
  Start("miProgramNext");
  w.gate->WaitUntilHeld();
  w.dialogs->AnswerMessage(TMsgButton::No, endTheBoard);
  Start("miQuit");
  EXPECT_EQ("Board 1 written and verified; 1 good, 0 failed", Status()) << "no: the result is shown then";

  w.chip->Fill(0xFF);
  w.gate->HoldAt(10);
  Start("miProgramNext");
  w.gate->WaitUntilHeld();
  w.dialogs->AnswerMessage(TMsgButton::Yes, endTheBoard);
  Start("miQuit");

  EXPECT_EQ(3u, Messages().size()) << "the board's question and the two quit questions only";
  const std::vector<std::string> lines = FileLines(log);
  ASSERT_EQ(3u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find(",passed")) << lines[1];
  EXPECT_NE(std::string::npos, lines[2].find(",passed")) << "yes: logged as it ended, " << lines[2];
}

TEST_F(WindowProduction, NoLogChosenProgramsNothing) {
  // An empty answer stands for a file dialog that was cancelled. No message answer is queued,
  // because the command has to stop before its question.
  w.dialogs->AnswerLogFile(std::nullopt);
  Choose("miProgramNext");
  EXPECT_TRUE(w.chip->Writes().empty());
  EXPECT_EQ("", Status());
}

// As on the command line: a registry named needs no log, and none is asked for.
TEST_F(WindowProduction, ANamedRegistryProgramsWithoutALog) {
  TProductionSettings production;
  production.registry = folder / "line.sqlite";
  OpenRegistry(production.registry, TRegistryOpening::CreateIfMissing);
  w.dialogs->AnswerProductionSettings(production);
  Choose("miProduction");
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miProgramNext");
  ASSERT_EQ(1u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("from the registry " + production.registry))
      << Messages()[0].detail;
  EXPECT_NE(std::string::npos, Messages()[0].detail.find("), verified.")) << "no log: " << Messages()[0].detail;
  EXPECT_EQ("Board 1 written and verified; 1 good, 0 failed", Status());
  EXPECT_EQ(1u, OpenRegistry(production.registry)->Boards().size());
  std::vector<std::string> warnings;
  EXPECT_EQ("", LoadSettings(w.SettingsPath(), warnings).production.log);
  EXPECT_FALSE(std::filesystem::exists(folder / "production.sqlite"));
}

TEST_F(WindowProduction, TheImageOnScreenIsWrittenWithEveryAtomAndAnImageWithoutAVendorAtomIsRefused) {
  // A board read from the chip, with a GPIO map and a custom atom the Vendor page knows nothing of.
  THatImageWriter image(4096);
  image.Header(3, 0, 1).Vendor(0, std::vector<uint8_t>(16, 0x11), 7, 2, "ACME", "Board").Gpio(1, 0, 0, {});
  image.Atom(4, 2, {'H', 'e', 'l', 'l', 'o'}).Eeplen();
  w.chip->Load(0, image.Image());
  w.dialogs->AnswerMessage(TMsgButton::Discard);  // the image validated
  Choose("miLoad");
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::No);
  Choose("miProgramNext");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("(0x0001 vendor info, 0x0002 GPIO map, 0x0004 custom data)"))
      << Messages()[1].detail;
  EXPECT_EQ(std::string::npos, Messages()[1].detail.find("Validate"));
  EXPECT_EQ(image.Image(), w.chip->Memory()) << "no: nothing written";

  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miProgramNext");
  const TDecodedImage written = DecodeImage(w.chip->Memory());
  EXPECT_TRUE(written.problems.empty());
  ASSERT_EQ(1u, written.atoms.customs.size());
  EXPECT_EQ((std::vector<uint8_t>{'H', 'e', 'l', 'l', 'o'}), written.atoms.customs[0].data);
  EXPECT_EQ(ParseUuidText(Text("eUUID")), written.atoms.vendor.uuid);
  EXPECT_NE("11111111-1111-1111-1111-111111111111", Text("eUUID")) << "the board's own";

  w.chip->Fill(0xFF);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miLoad");  // a blank board: no vendor atom to hold a UUID
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miProgramNext");
  EXPECT_EQ("The image on screen cannot take a UUID for each board.", Messages().back().text);
  EXPECT_EQ(std::vector<uint8_t>(w.chip->Memory().size(), 0xFF), w.chip->Memory());
}

// The jig's line and each board's data, chosen under Settings and remembered,
// are what Program next board works with: the line held only around the
// board's write and verify, its serial and custom atom from the registry.
TEST_F(WindowProduction, TheRememberedLineAndBoardDataProgramTheBoardThroughTheRegistry) {
  WriteText(folder / "atom.txt", "sn={serial}");
  const TWriteProtectSetting line{"GPIO26", false};
  const TProductionSettings production{41, "ACME-{:06}", "02:12:34:00:00:00/24", 2, folder / "atom.txt",
                                       folder / "line.sqlite", "jig 2", true, false, "Ada", Namespace, log};
  w.dialogs->AnswerWriteProtectLine(line);
  Choose("miWriteProtectLine");
  w.dialogs->AnswerProductionSettings(production);
  Choose("miProduction");
  std::vector<std::string> warnings;
  const TSettings remembered = LoadSettings(w.SettingsPath(), warnings);
  EXPECT_EQ(line, remembered.writeProtect);
  EXPECT_EQ(production, remembered.production);

  // The board's WP pin is on a pull-up: only the line driven low lets it keep a byte.
  w.chip->SetWriteProtect(true);
  w.gpio->onDrive = [&](int value) { w.chip->SetWriteProtect(value != 0); };
  w.gpio->onRelease = [&] { w.chip->SetWriteProtect(true); };
  // The registry named is not there: made only when the question says yes.
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  w.dialogs->AnswerMessage(TMsgButton::No);
  Choose("miProgramNext");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("The registry " + production.registry + " does not exist.", Messages()[1].text);
  EXPECT_FALSE(std::filesystem::exists(production.registry));
  EXPECT_FALSE(std::filesystem::exists(log)) << "refused before the log was made";
  EXPECT_TRUE(w.chip->Writes().empty());

  w.dialogs->AnswerMessage(TMsgButton::Yes);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  Choose("miProgramNext");
  ASSERT_EQ(4u, Messages().size());
  EXPECT_NE(std::string::npos, Messages()[2].detail.find("from the registry " + production.registry))
      << Messages()[2].detail;
  EXPECT_EQ("Board ACME-000041 written and verified; 1 good, 0 failed", Status());
  ASSERT_EQ(2u, w.gpio->events.size());
  EXPECT_EQ("GPIO26=0", w.gpio->events[0].what);
  EXPECT_EQ("GPIO26 released", w.gpio->events[1].what);
  EXPECT_FALSE(w.gpio->Held());

  const TDecodedImage board = DecodeImage(w.chip->Memory());
  ASSERT_EQ(1u, board.atoms.customs.size());
  EXPECT_EQ("sn=ACME-000041", std::string(board.atoms.customs[0].data.begin(), board.atoms.customs[0].data.end()));
  const std::vector<TBoardRecord> rows = OpenRegistry(production.registry)->Boards();
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ("ACME-000041", rows[0].serial);
  EXPECT_EQ("jig 2", rows[0].station);
  EXPECT_EQ((std::vector<std::string>{"02:12:34:00:00:00", "02:12:34:00:00:01"}), rows[0].macs);
  EXPECT_EQ(CanonicalUuidText(board.atoms.vendor.uuid), rows[0].uuid);
  EXPECT_EQ(CanonicalUuidText(NameUuid(*ParseUuidText(Namespace), "ACME-000041")), rows[0].uuid)
      << "the UUID from the serial";
  EXPECT_EQ("Ada", rows[0].operatorName);
  EXPECT_EQ("passed", rows[0].result);
  EXPECT_EQ(2u, FileLines(log).size()) << "the log beside the registry";
}

TEST_F(WindowProduction, SettingsThatCannotBeUsedAreRefusedInTheDialogAndNotRemembered) {
  TProductionSettings badFormat, badBlock, badUrl;
  badFormat.serialFormat = "ACME-{:x}";
  badBlock.macBlock = "02:12:34:00:00:01/24";
  badUrl.registry = "postgresql://line:Secr/3t@db/boards";  // shown, libpq's parser would split the password
  const struct {
    const char* item;
    std::optional<TWriteProtectSetting> line;
    std::optional<TProductionSettings> production;
    const char* field;  // where the focus goes
    const char* said;   // a piece of the line inside the dialog
  } cases[] = {
      {"miWriteProtectLine", TWriteProtectSetting{"gpiochip0:x", false}, std::nullopt, "eWpLine",
       "\"gpiochip0:x\" is no GPIO line"},
      {"miProduction", std::nullopt, badFormat, "eSerialFormat", "ACME-{:x}"},
      {"miProduction", std::nullopt, badBlock, "eMacBlock", "02:12:34:00:00:01/24"},
      {"miProduction", std::nullopt, badUrl, "eRegistry", "does not parse; percent-encode the password"},
  };
  size_t refused = 0;
  for (const auto& c : cases) {
    // The refused value, then Cancel in the dialog that stayed open.
    if (c.line) {
      w.dialogs->AnswerWriteProtectLine(c.line);
      w.dialogs->AnswerWriteProtectLine(std::nullopt);
    }
    if (c.production) {
      w.dialogs->AnswerProductionSettings(c.production);
      w.dialogs->AnswerProductionSettings(std::nullopt);
    }
    Choose(c.item);
    ASSERT_EQ(++refused, w.dialogs->Refusals().size()) << c.said;
    EXPECT_EQ(c.field, w.dialogs->Refusals().back().field);
    EXPECT_NE(std::string::npos, w.dialogs->Refusals().back().text.find(c.said)) << w.dialogs->Refusals().back().text;
  }
  EXPECT_TRUE(Messages().empty()) << "no error box over the dialog";
  EXPECT_FALSE(std::ifstream(w.SettingsPath()).is_open()) << "nothing changed, nothing written";
}

// A URL typed with its password was once saved whole in settings.ini (0644).
TEST_F(WindowProduction, APasswordTypedInTheRegistryUrlNeverReachesTheSettings) {
  const std::string passwords = folder / "pgpass";
  g_setenv("PGPASSFILE", passwords.c_str(), TRUE);
  const std::string typed = "postgresql://line:Secr%33t@db.example:5433/boards?sslmode=require";
  const struct {
    TMsgButton answer;
    bool filed;
  } cases[] = {{TMsgButton::No, false}, {TMsgButton::Yes, true}};
  for (const auto& c : cases) {
    TProductionSettings production;
    production.registry = typed;
    production.station = c.filed ? "jig 2" : "jig 1";  // a change each time, or nothing is saved
    w.dialogs->AnswerProductionSettings(production);
    w.dialogs->AnswerMessage(c.answer);
    Choose("miProduction");
    EXPECT_NE(std::string::npos, Messages().back().detail.find(passwords)) << Messages().back().detail;
    std::vector<std::string> warnings;
    EXPECT_EQ("postgresql://line@db.example:5433/boards?sslmode=require",
              LoadSettings(w.SettingsPath(), warnings).production.registry);
    EXPECT_EQ(std::string::npos, ReadText(w.SettingsPath()).find("Secr")) << ReadText(w.SettingsPath());
    EXPECT_EQ(c.filed, std::filesystem::exists(passwords));
  }
  g_unsetenv("PGPASSFILE");
  EXPECT_EQ("db.example:5433:boards:line:Secr3t\n", ReadText(passwords));
  EXPECT_EQ(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::status(passwords).permissions());
}

// A board passed but lost with the registry once counted as neither good nor failed.
TEST_F(WindowProduction, ABoardPassedButNotRecordedIsCountedApart) {
  const std::string registry = folder / "production.sqlite";
  OpenRegistry(registry, TRegistryOpening::CreateIfMissing);
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(registry.c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                    "CREATE TRIGGER lost BEFORE UPDATE ON boards"
                                    " BEGIN SELECT RAISE(FAIL, 'disk full'); END",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(db);
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Choose("miProgramNext");
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ("The board was not logged.", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("disk full")) << Messages()[1].detail;
  EXPECT_EQ("Board 1 written and verified, not recorded; 0 good, 0 failed, 1 passed, not recorded", Status());
}

// Cancel once waited for another station's lock, and the board then took a
// serial and was logged "failed" though it was never written.
TEST_F(WindowProduction, CancelWhileAnotherStationHoldsTheRegistryTakesNothing) {
  const std::string registry = folder / "production.sqlite";
  OpenRegistry(registry, TRegistryOpening::CreateIfMissing);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(registry.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  w.dialogs->AnswerLogFile(log);
  w.dialogs->AnswerMessage(TMsgButton::Yes);
  w.dialogs->AnswerMessage(TMsgButton::OK);
  Start("miProgramNext");
  ASSERT_TRUE(w.window->JobRunning());
  w.Find<Gtk::Button>("bCancel").clicked();
  FinishJob(*w.window);
  ASSERT_EQ(2u, Messages().size());
  EXPECT_EQ(TMsgKind::Warning, Messages()[1].kind);
  EXPECT_EQ("The board was not programmed.", Messages()[1].text);
  EXPECT_NE(std::string::npos, Messages()[1].detail.find("nothing was taken")) << Messages()[1].detail;
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr));
  sqlite3_close(other);
  EXPECT_TRUE(OpenRegistry(registry)->Boards().empty());
  EXPECT_TRUE(w.chip->Writes().empty());
  EXPECT_GE(1u, FileLines(log).size()) << "no line for a board never written";
}
