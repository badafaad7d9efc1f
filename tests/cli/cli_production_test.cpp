// production over a simulated jig: boards put on and taken off at set times of
// the simulated clock, each its own chip, so that the run is fast and repeats.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "atom_decoder.h"
#include "name_uuid.h"
#include "production_log.h"
#include "production_registry.h"
#include "cli_rig.h"
#include "hex_text.h"
#include "uuid_text.h"

namespace {
using std::chrono::milliseconds;

class TSimJig : public TI2cDevice {
 public:
  struct TSpell {
    milliseconds on, off;
  };
  struct TBoard {
    std::vector<TSpell> spells;  // when it sits on the jig
    std::shared_ptr<TSim24Cxx> chip;
    int fd = -1;
    bool written = false;
  };

  // Past giveUp the run is stopped as by Ctrl-C, so that a loop that waits for
  // ever fails the test instead of hanging it.
  TSimJig(std::shared_ptr<TSimClock> clock, std::atomic<int>& stop, milliseconds giveUp)
      : FClock(std::move(clock)), FStop(stop), FGiveUp(giveUp) {}

  TSim24Cxx& Add(std::vector<TSpell> spells, TEpromCapacity part = ec32) {
    FBoards.push_back({std::move(spells), TSim24Cxx::For(part, FClock), -1, false});
    return *FBoards.back().chip;
  }
  TSim24Cxx& Chip(size_t board) { return *FBoards[board].chip; }
  // Called when board's chip takes its first page write.
  std::function<void(size_t board)> onFirstWrite;

  int Open(const std::string&) override { return 3; }
  int BindAddress(int, int address) override {
    FAddress = address;
    return 0;
  }
  ssize_t Write(int, const uint8_t* data, size_t count) override {
    TBoard* board = OnJig();
    if (!board) return -EREMOTEIO;
    const ssize_t result = board->chip->Write(Bound(*board), data, count);
    // More than the two address bytes: a page write.
    if (result > 2 && !std::exchange(board->written, true) && onFirstWrite)
      onFirstWrite(static_cast<size_t>(board - FBoards.data()));
    return result;
  }
  ssize_t Read(int, uint8_t* data, size_t count) override {
    TBoard* board = OnJig();
    return board ? board->chip->Read(Bound(*board), data, count) : -EREMOTEIO;
  }
  int Close(int) override { return 0; }

 private:
  TBoard* OnJig() {
    const auto now = FClock->Now();
    if (now > FGiveUp) FStop = SIGINT;
    for (TBoard& board : FBoards)
      for (const TSpell& spell : board.spells)
        if (now >= spell.on && now < spell.off) return &board;
    return nullptr;
  }
  // The board's chip opened and bound at the jig's address.
  int Bound(TBoard& board) {
    if (board.fd < 0) board.fd = board.chip->Open(DefaultDevicePath);
    board.chip->BindAddress(board.fd, FAddress);
    return board.fd;
  }

  std::shared_ptr<TSimClock> FClock;
  std::atomic<int>& FStop;
  milliseconds FGiveUp;
  std::vector<TBoard> FBoards;
  int FAddress = -1;
};

std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct TJigRig : TCliRig {
  TJigRig() {
    jig = std::make_shared<TSimJig>(clock, stop, milliseconds(120000));
    device = jig;
    WriteText(*this / "board.hex", HexFileText(BoardImage()));
  }
  std::shared_ptr<TSimJig> jig;
};

constexpr const char* RegistryOnlyWarning =
    "zorvane-cli: warning: the serial and MACs are only in the registry: nothing on the board will carry them.";

// The lines of standard error that are not "Waiting for a board…", which
// production prints before every board, nor the warning of an image without a
// custom atom from a template or a command.
std::vector<std::string> Said(const std::string& err, size_t& waits) {
  std::vector<std::string> lines;
  waits = 0;
  for (const std::string& line : Lines(err)) {
    if (line == RegistryOnlyWarning) continue;
    if (line == "Waiting for a board on /dev/i2c-0 at 0x50…") {
      ++waits;
    } else {
      lines.push_back(line);
    }
  }
  return lines;
}

const std::regex BoardLine("Board (\\d): (ACME-\\d{6}) ([0-9a-f-]{36}) (passed|failed) \\d+\\.\\d s");

TEST(Production, BoardsComeAndGoOneWriteProtectedIsRecordedAsFailedItsSerialNeverGivenAgain) {
  TJigRig rig;
  // The first board's contacts bounce before they settle.
  rig.jig->Add({{milliseconds(1000), milliseconds(1015)}, {milliseconds(1030), milliseconds(4000)}});
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}}).SetWriteProtect(true);
  rig.jig->Add({{milliseconds(11000), milliseconds(14000)}});
  TSim24Cxx& fourth = rig.jig->Add({{milliseconds(16000), milliseconds(19000)}});
  std::vector<uint64_t> firstWrites;
  rig.jig->onFirstWrite = [&](size_t) { firstWrites.push_back(rig.chip->NowUs()); };

  const std::string log = rig / "boards.csv";
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", log, "--count", "2", "--serial-format",
                                "ACME-{:06}", "--settle", "50"});
  EXPECT_EQ(1, r.status) << r.err;  // a board failed
  EXPECT_EQ("", r.out);

  // One line per board in the log; on standard error the same boards, with a
  // wait before each, the failure's reason and a summary.
  const std::vector<std::string> logLines = Lines(ReadText(log));
  ASSERT_EQ(4u, logLines.size()) << ReadText(log);
  EXPECT_EQ(ProductionLogHeader, logLines[0]);
  // time,uuid,result first, then the serial, MACs, station, operator, device,
  // address, reason, both digests, the seconds and the note.
  const std::regex line("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d,([0-9a-f-]{36}),(passed|failed),"
                        "ACME-00000\\d,,[^,]+,[^,]+,/dev/i2c-0,0x50,(|\"Verify failed[^\"]*\"),[0-9a-f]{64},[0-9a-f]{64},"
                        "\\d+\\.\\d{3},");
  std::vector<std::string> uuids, results;
  for (size_t i = 1; i < logLines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(logLines[i], m, line)) << logLines[i];
    uuids.push_back(m[1]);
    results.push_back(m[2]);
  }
  EXPECT_EQ((std::vector<std::string>{"passed", "failed", "passed"}), results);
  size_t waits = 0;
  const std::vector<std::string> said = Said(r.err, waits);
  EXPECT_EQ(3u, waits) << r.err;
  ASSERT_EQ(5u, said.size()) << r.err;
  const size_t boardLines[] = {0, 1, 3};
  for (size_t i = 0; i < 3; ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(said[boardLines[i]], m, BoardLine)) << said[boardLines[i]];
    EXPECT_EQ(std::to_string(i + 1), m[1].str());
    EXPECT_EQ("ACME-00000" + std::to_string(i + 1), m[2].str());
    EXPECT_EQ(uuids[i], m[3].str());
    EXPECT_EQ(results[i], m[4].str());
  }
  EXPECT_EQ(0u, said[2].find("zorvane-cli: board 2: the chip does not hold the image: Verify failed")) << said[2];
  EXPECT_NE(std::string::npos, said[2].find("drive its WP pin while writing (--wp-gpio LINE)")) << said[2];
  EXPECT_EQ("2 good, 1 failed; the log is " + log + ".", said[4]);

  // The registry beside the log has every board, the failed one too.
  const std::vector<TBoardRecord> boards = OpenRegistry(rig / "production.sqlite")->Boards();
  ASSERT_EQ(3u, boards.size());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(uuids[i], boards[i].uuid);
    EXPECT_EQ(results[i], boards[i].result);
    EXPECT_EQ(64u, boards[i].imageSha256.size());
  }

  // Each good board holds the image with the UUID logged for it, its CRC right.
  for (const size_t board : {0u, 2u}) {
    const TDecodedImage d = DecodeImage(rig.jig->Chip(board).Memory());
    EXPECT_TRUE(d.problems.empty()) << board;
    EXPECT_EQ(uuids[board], CanonicalUuidText(d.atoms.vendor.uuid));
  }
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.jig->Chip(1).Memory());
  // Written only once it answered for the settle time, within a probe of it; the fourth board never.
  ASSERT_EQ(3u, firstWrites.size());
  EXPECT_GE(firstWrites[0], 1080000u);
  EXPECT_LT(firstWrites[0], 1100000u);
  EXPECT_GE(firstWrites[1], 6050000u);
  EXPECT_GE(firstWrites[2], 11050000u);
  EXPECT_TRUE(fourth.Log().empty());
}

// A 24C16 takes a two-byte address's low byte as data: the jig watches for
// boards without writing, and each board is checked before its first write.
TEST(Production, A24C16PutOnTheJigFailsItsBoardUnwrittenAndTheRunGoesOn) {
  TJigRig rig;
  TSim24Cxx& small = rig.jig->Add({{milliseconds(1000), milliseconds(4000)}}, ec16);
  small.Fill(0x5A);
  TSim24Cxx& next = rig.jig->Add({{milliseconds(6000), milliseconds(9000)}});
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", rig / "boards.csv", "--count", "1"});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_EQ(std::vector<uint8_t>(2048, 0x5A), small.Memory()) << "not a byte of the 24C16 written";
  EXPECT_NE(std::string::npos, r.err.find("board 1: ")) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("This looks like a 24C16")) << r.err;
  EXPECT_TRUE(DecodeImage(next.Memory()).problems.empty()) << "the run went on to the next board";
  EXPECT_NE(std::string::npos, r.err.find("1 good, 1 failed")) << r.err;
}

TEST(Production, EachBoardGetsTheImagesOwnPagesUnlessTheWholeChipIsAsked) {
  for (const bool wholeChip : {false, true}) {
    TJigRig rig;
    TSim24Cxx& chip = rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
    chip.Fill(0x00);
    std::vector<std::string> args = {"production", rig / "board.hex", "--log", rig / "boards.csv", "--count", "1"};
    if (wholeChip) args.insert(args.end(), {"--range", "chip"});
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_TRUE(DecodeImage(chip.Memory()).problems.empty()) << wholeChip;
    EXPECT_EQ(wholeChip ? std::vector<uint8_t>(4000, 0xFF) : std::vector<uint8_t>(4000, 0x00),
              std::vector<uint8_t>(chip.Memory().begin() + 96, chip.Memory().end()))
        << wholeChip;
  }
}

// The jig's boards have WP on a pull-up: protected unless the line is driven
// to the level that unprotects, which the table's case wires up.
TEST(Production, TheWriteProtectLineIsDrivenOnlyWhileEachBoardIsWrittenAndVerified) {
  const struct {
    bool activeLow;
    int unprotects;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    TJigRig rig;
    rig.jig->Add({{milliseconds(1000), milliseconds(4000)}}).SetWriteProtect(true);
    rig.jig->Add({{milliseconds(6000), milliseconds(9000)}}).SetWriteProtect(true);
    const auto wire = [&](bool protect) {
      for (size_t b = 0; b < 2; ++b) rig.jig->Chip(b).SetWriteProtect(protect);
    };
    rig.gpio->onDrive = [&](int value) { wire(value != c.unprotects); };
    rig.gpio->onRelease = [&] { wire(true); };
    std::vector<std::string> args = {"production", rig / "board.hex", "--count", "2", "--wp-gpio", "GPIO26",
                                     "--registry", rig / "production.sqlite", "--new-registry"};
    if (c.activeLow) args.push_back("--wp-active-low");
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(0, r.status) << r.err;
    const std::string driven = "GPIO26=" + std::to_string(c.unprotects);
    ASSERT_EQ(4u, rig.gpio->events.size());
    for (size_t b = 0; b < 2; ++b) {
      const auto& on = rig.gpio->events[2 * b];
      const auto& off = rig.gpio->events[2 * b + 1];
      EXPECT_EQ(driven, on.what);
      EXPECT_EQ("GPIO26 released", off.what);
      // Every page write and the verify's reads of the board inside the hold.
      const auto& transfers = rig.jig->Chip(b).Log();
      const auto firstWrite = std::find_if(transfers.begin(), transfers.end(),
                                           [](const TSim24Cxx::TTransfer& t) { return t.data.size() > 0; });
      ASSERT_NE(transfers.end(), firstWrite) << b;
      EXPECT_LE(on.us, firstWrite->timeUs) << b;
      // The verify's read-back is the last transfer of more than a probe's byte.
      const auto lastRead = std::find_if(transfers.rbegin(), transfers.rend(),
                                         [](const TSim24Cxx::TTransfer& t) { return t.length > 2; });
      EXPECT_GE(off.us, lastRead->timeUs) << b;
      EXPECT_TRUE(DecodeImage(rig.jig->Chip(b).Memory()).problems.empty()) << b;
    }
    EXPECT_FALSE(rig.gpio->Held());

    // Commands that only read never touch it.
    WriteText(rig / "image.eep", Text(BoardImage()));
    rig.Run({"read"});
    rig.Run({"verify", rig / "image.eep"});
    EXPECT_EQ(4u, rig.gpio->events.size());
  }
}

TEST(Production, ALineThatCannotBeHadFailsTheBoardUnwrittenAndStopsTheRun) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  rig.gpio->failure = "GPIO line GPIO26 (gpiochip0:26) is held by another program (\"gpioset\"): stop it, then try again.";
  const TCliResult r =
      rig.Run({"production", rig / "board.hex", "--wp-gpio", "GPIO26", "--registry", rig / "production.sqlite",
               "--new-registry"});
  EXPECT_EQ(1, r.status);
  size_t waits = 0;
  const std::vector<std::string> said = Said(r.err, waits);
  ASSERT_EQ(4u, said.size()) << r.err;
  EXPECT_TRUE(std::regex_match(said[0], std::regex("Board 1: 1 [0-9a-f-]{36} failed 0\\.0 s"))) << said[0];
  EXPECT_EQ("zorvane-cli: board 1: " + *rig.gpio->failure, said[1]);
  EXPECT_EQ("zorvane-cli: The run stops: the next board would fail the same way.", said[2]);
  EXPECT_EQ("0 good, 1 failed.", said[3]);
  EXPECT_TRUE(std::none_of(rig.jig->Chip(0).Log().begin(), rig.jig->Chip(0).Log().end(),
                           [](const TSim24Cxx::TTransfer& t) { return t.data.size() > 0; }));
  EXPECT_EQ("failed", OpenRegistry(rig / "production.sqlite")->Boards().at(0).result);
}

TEST(Production, ARegistryRowThatDoesNotParseStopsTheRunBeforeTheBoardIsWritten) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  const std::string path = rig / "production.sqlite";
  OpenRegistry(path)->Allocate([] {
    TAllocationRequest request;
    request.freshUuid = [] { return TGUID{1}; };
    return request;
  }());
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE boards SET serial_number = 'x'", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--registry", path});
  EXPECT_EQ(1, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find("table boards, row id 1 (serial 1): serial_number is \"x\".")) << r.err;
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.jig->Chip(0).Memory());
}

TEST(Production, EachBoardGetsItsSerialMacsAndUuidInItsCustomAtomAndARestartGoesOn) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}});
  const std::string nameSpace = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
  WriteText(rig / "atom.txt", "sn={serial} mac={mac} macs={macs} uuid={uuid}");
  const std::vector<std::string> common = {"--serial-format", "ACME-{:06}", "--mac-block", "02:12:34:00:00:00/24",
                                           "--macs-per-board", "2", "--uuid-from-serial", nameSpace,
                                           "--registry", rig / "line.sqlite"};
  std::vector<std::string> first = {"production", rig / "board.hex", "--count", "2", "--serial-start", "41",
                                    "--custom-template", rig / "atom.txt", "--new-registry"};
  first.insert(first.end(), common.begin(), common.end());
  const TCliResult r = rig.Run(first);
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("2 good, 0 failed.", Lines(r.err).back());  // no log, none named

  for (size_t b = 0; b < 2; ++b) {
    const std::string serial = "ACME-0000" + std::to_string(41 + b);
    const std::string uuid = CanonicalUuidText(NameUuid(*ParseUuidText(nameSpace), serial));
    const TDecodedImage d = DecodeImage(rig.jig->Chip(b).Memory());
    EXPECT_TRUE(d.problems.empty()) << b;
    EXPECT_EQ(uuid, CanonicalUuidText(d.atoms.vendor.uuid)) << b;
    ASSERT_EQ(1u, d.atoms.customs.size()) << b;
    const std::string mac0 = "02:12:34:00:00:0" + std::to_string(2 * b), mac1 = "02:12:34:00:00:0" + std::to_string(2 * b + 1);
    EXPECT_EQ("sn=" + serial + " mac=" + mac0 + " macs=" + mac0 + "," + mac1 + " uuid=" + uuid,
              std::string(d.atoms.customs[0].data.begin(), d.atoms.customs[0].data.end()));
    // The GPIO map and the vendor atom of the image are kept.
    EXPECT_TRUE(d.hasGpioMap) << b;
    EXPECT_EQ("Board", d.atoms.vendor.pstr) << b;
  }

  // Started again while the second board is still on the jig, on the image the
  // first board holds, with a command's atom in place of its custom atom 0: the
  // registry goes on where it stood.
  std::vector<std::string> again = {"production", rig / "board.hex", "--count", "1", "--custom-from",
                                    "printf %s \"$ZORVANE_SERIAL/$ZORVANE_MACS\"", "--custom-index", "0"};
  again.insert(again.end(), common.begin(), common.end());
  WriteText(rig / "board.hex", HexFileText(rig.jig->Chip(0).Memory()));
  const TCliResult r2 = rig.Run(again);
  EXPECT_EQ(0, r2.status) << r2.err;
  const TDecodedImage d = DecodeImage(rig.jig->Chip(1).Memory());
  ASSERT_EQ(1u, d.atoms.customs.size()) << r2.err;
  EXPECT_EQ("ACME-000043/02:12:34:00:00:04,02:12:34:00:00:05",
            std::string(d.atoms.customs[0].data.begin(), d.atoms.customs[0].data.end()));
  EXPECT_EQ(3u, OpenRegistry(rig / "line.sqlite")->Boards().size());
}

TEST(Production, WhatCannotBeSetUpStopsTheRunBeforeTheFirstBoard) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // its start
  } cases[] = {
      {{"--registry", "/nonexistent/line.sqlite"}, 1,
       "zorvane-cli: The registry /nonexistent/line.sqlite does not exist. Give --new-registry to create it. "
       "Nothing was written."},
      {{"--registry", "/nonexistent/line.sqlite", "--new-registry"}, 1,
       "zorvane-cli: Could not open the registry /nonexistent/line.sqlite: unable to open database file. Nothing "
       "was written."},
      {{"--serial-start", "-1"}, 2,
       "zorvane-cli: production: --serial-start \"-1\" is no serial number: give 0 to 2147483647."},
      {{"--macs-per-board", "x"}, 2, "zorvane-cli: production: --macs-per-board \"x\" is no number."},
      {{"--settle", "10001"}, 2,
       "zorvane-cli: production: --settle \"10001\" is no settle time in milliseconds: give 0 to 10000."},
      {{"--serial-format", "ACME-{:x}"}, 2,
       "zorvane-cli: production: The serial format \"ACME-{:x}\" has a placeholder other than {}, {:N} or {:0N}."},
      {{"--macs-per-board", "2"}, 2, "zorvane-cli: production: --macs-per-board needs --mac-block."},
      {{"--uuid-from-serial", "acme"}, 2, "zorvane-cli: production: --uuid-from-serial \"acme\" is no UUID."},
      {{"--wp-gpio", "gpiochip0:x"}, 2, "zorvane-cli: production: --wp-gpio \"gpiochip0:x\" is no GPIO line"},
      {{"--custom-index", "1"}, 2, "zorvane-cli: production: --custom-index needs --custom-template or --custom-from."},
      {{"--custom-from", "false", "--custom-template", "t"}, 2,
       "zorvane-cli: production: give one of --custom-template and --custom-from."},
      {{"--custom-template", "/nonexistent/atom.txt"}, 1, "zorvane-cli: Could not read /nonexistent/atom.txt"},
      {{"--serial-from", "-", "--serial-start", "5"}, 2,
       "zorvane-cli: production: give one of --serial-from and --serial-start."},
      {{"--serial-from", "/nonexistent/serials.txt"}, 1,
       "zorvane-cli: The serials file /nonexistent/serials.txt cannot be read. Nothing was written."},
      {{"--on-board", "lamp 'on"}, 2, "zorvane-cli: production: --on-board \"lamp 'on\" is no command: "},
      {{"--on-board-timeout", "5"}, 2, "zorvane-cli: production: --on-board-timeout needs --on-board."},
  };
  for (const auto& c : cases) {
    TJigRig rig;
    rig.jig->Add({{milliseconds(0), milliseconds(4000)}});
    std::vector<std::string> args = {"production", rig / "board.hex"};
    // A second --registry is refused: the case's own one stands alone.
    if (c.args.front() != "--registry")
      args.insert(args.end(), {"--registry", rig / "production.sqlite", "--new-registry"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TCliResult r = rig.Run(args);
    EXPECT_EQ(c.status, r.status) << c.err;
    EXPECT_EQ(0u, r.err.find(c.err)) << r.err;
    EXPECT_TRUE(rig.jig->Chip(0).Log().empty()) << c.err;
  }
}

// Serials typed by a scanner, a line a board: one a passed board has is
// refused and another read for the same board; the verdict of each on
// standard output; the command after each board told its values, its failure
// a warning on the board's line.
TEST(Production, ScannedSerialsVerdictsAndTheCommandAfterEachBoard) {
  TJigRig rig;
  for (const int on : {1000, 6000, 11000}) rig.jig->Add({{milliseconds(on), milliseconds(on + 3000)}});
  rig.input = "SN-1\nSN-1\n\nSN-2\n";
  const std::string told = rig / "told.txt";
  const TCliResult r =
      rig.Run({"production", rig / "board.hex", "--serial-from", "-", "--verdict", "--registry", rig / "line.sqlite",
               "--new-registry", "--on-board",
               "sh -c 'echo \"$ZORVANE_RESULT $ZORVANE_SERIAL\" >> " + told + "; test $ZORVANE_SERIAL = SN-1'"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("PASS SN-1\nPASS SN-2\n", r.out);
  EXPECT_EQ("passed SN-1\npassed SN-2\n", ReadText(told));
  size_t waits = 0;
  const std::vector<std::string> said = Said(r.err, waits);
  EXPECT_EQ(3u, waits) << r.err;
  ASSERT_EQ(5u, said.size()) << r.err;
  EXPECT_TRUE(std::regex_match(said[0], std::regex("Board 1: SN-1 [0-9a-f-]{36} passed \\d+\\.\\d s"))) << said[0];
  EXPECT_EQ("zorvane-cli: board 2: The serial SN-1 is taken: a board that passed has it in the registry " +
                rig / "line.sqlite" + ". Scan another.",
            said[1]);
  EXPECT_TRUE(std::regex_match(said[2], std::regex("Board 2: SN-2 [0-9a-f-]{36} passed \\d+\\.\\d s; warning: "
                                                   "the command after the board, sh, failed \\(exit status 1\\)")))
      << said[2];
  EXPECT_EQ("The serials ran out before board 3.", said[3]);
  EXPECT_EQ("2 good, 0 failed.", said[4]);
  const std::vector<TBoardRecord> rows = OpenRegistry(rig / "line.sqlite")->Boards();
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("", rows[0].note);
  EXPECT_EQ("the command after the board, sh, failed (exit status 1)", rows[1].note);
  EXPECT_TRUE(rig.jig->Chip(2).Writes().empty()) << "no serial left for it";
}

// On a terminal the verdict is large: the line's top and bottom halves at
// double size, on green for a pass and on red for a failure.
TEST(Production, TheVerdictOnATerminalIsLargeGreenOrRed) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}}).SetWriteProtect(true);
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}});
  rig.outIsTerminal = true;
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--verdict", "--serial-format", "ACME-{:06}",
                                "--registry", rig / "line.sqlite", "--new-registry", "--count", "1"});
  EXPECT_EQ(1, r.status) << r.err;
  const std::string fail = "\033[1;97;41m FAIL ACME-000001 \033[0m\n";
  const std::string pass = "\033[1;97;42m PASS ACME-000002 \033[0m\n";
  EXPECT_EQ("\033#3" + fail + "\033#4" + fail + "\033#3" + pass + "\033#4" + pass, r.out);
}

TEST(Production, ACustomCommandThatFailsFailsTheBoardAndStopsTheRun) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--custom-from", "echo no tester >&2; exit 4",
                                "--registry", rig / "production.sqlite", "--new-registry"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos,
            r.err.find("zorvane-cli: board 1: The command \"echo no tester >&2; exit 4\" for board 1 failed (exit "
                       "status 4): no tester.\n"))
      << r.err;
  EXPECT_EQ("failed", OpenRegistry(rig / "production.sqlite")->Boards().at(0).result);
}

// SIGTERM as Ctrl-C: it once killed the run with the board half-written and not logged.
TEST(Production, AStopSignalFinishesTheBoardInProgressThenStops) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}});
  rig.jig->onFirstWrite = [&](size_t board) {
    if (board == 1) rig.stop = SIGTERM;
  };
  const std::string log = rig / "boards.csv";
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", log});
  EXPECT_EQ(128 + SIGTERM, r.status) << r.err;
  EXPECT_EQ(3u, Lines(ReadText(log)).size());
  EXPECT_TRUE(DecodeImage(rig.jig->Chip(1).Memory()).problems.empty());
  EXPECT_EQ("Stopped: 2 good, 0 failed; the log is " + log + ".", Lines(r.err).back());
}

// Another process's lock on the registry once held the stop for 43 s, and the
// board was then programmed anyway, its serial and MACs used up.
TEST(Production, AStopWhileTheRegistryIsLockedEndsTheRunWithTheBoardUnwrittenAndNoRow) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  const std::string path = rig / "production.sqlite";
  OpenRegistry(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.stop = SIGTERM;
  });
  const auto from = std::chrono::steady_clock::now();
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--registry", path});
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::seconds(2));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(128 + SIGTERM, r.status) << r.err;
  EXPECT_EQ("Stopped: 0 good, 0 failed.", Lines(r.err).back());
  EXPECT_TRUE(std::none_of(rig.jig->Chip(0).Log().begin(), rig.jig->Chip(0).Log().end(),
                           [](const TSim24Cxx::TTransfer& t) { return t.data.size() > 2; }));
  EXPECT_TRUE(OpenRegistry(path)->Boards().empty());
}

// SIGTERM once waited for `sleep 300` to end.
TEST(Production, AStopEndsTheCustomCommandAndTheBoardTakesNothing) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  const std::string path = rig / "production.sqlite";
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    rig.stop = SIGTERM;
  });
  const auto from = std::chrono::steady_clock::now();
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--registry", path, "--new-registry", "--custom-from",
                                "sleep 300", "--custom-timeout", "60"});
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - from, std::chrono::seconds(2));
  EXPECT_EQ(128 + SIGTERM, r.status) << r.err;
  EXPECT_EQ("Stopped: 0 good, 0 failed.", Lines(r.err).back());
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.jig->Chip(0).Memory());
  EXPECT_TRUE(OpenRegistry(path)->Boards().empty());
}

// A registry lost after a board passed once left "0 good, 0 failed", no board
// line and a row "programming" that nobody was told of.
TEST(Production, ABoardPassedButNotRecordedIsCountedSoAndItsRowReportedAtTheNextStart) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  const std::string path = rig / "production.sqlite", log = rig / "boards.csv";
  OpenRegistry(path);
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TRIGGER lost BEFORE UPDATE ON boards BEGIN SELECT RAISE(FAIL, 'disk full'); END",
                                    nullptr, nullptr, nullptr));
  const std::vector<std::string> args = {"production", rig / "board.hex", "--log", log, "--station", "jig-1"};
  const TCliResult r = rig.Run(args);
  EXPECT_EQ(1, r.status) << r.err;
  size_t waits = 0;
  const std::vector<std::string> said = Said(r.err, waits);
  ASSERT_EQ(3u, said.size()) << r.err;
  EXPECT_TRUE(std::regex_match(said[0], std::regex("Board 1: 1 [0-9a-f-]{36} passed-not-recorded \\d+\\.\\d s"))) << said[0];
  EXPECT_EQ("zorvane-cli: The registry " + path + " refused a change: disk full. Board 1 passed but is not recorded; "
            "the run stops.", said[1]);
  EXPECT_EQ("0 good, 0 failed, 1 passed-not-recorded; the log is " + log + ".", said[2]);
  // The log takes the board whatever the registry did.
  EXPECT_TRUE(std::regex_search(ReadText(log), std::regex("\n[^,\n]+,[0-9a-f-]{36},passed,1,[^\n]*\n$"))) << ReadText(log);

  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "DROP TRIGGER lost", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  const std::string time = OpenRegistry(path)->Boards().at(0).time;
  const TCliResult next = rig.Run(args);
  EXPECT_EQ(0u, next.err.find("zorvane-cli: warning: the registry " + path + " holds board 1 of station jig-1, left "
                              "\"programming\" since " + time + ": it may be written; check it.\n"))
      << next.err;
}

// The check before the first board once passed these, and a board was flashed
// that then "passed but is not in the log".
TEST(Production, ALogThatCannotBeOpenedStopsTheRunBeforeTheFirstBoard) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(0), milliseconds(4000)}});
  WriteText(rig / "file", "");
  const struct {
    std::string log;
    const char* cause;
  } cases[] = {
      {rig / "missing/boards.csv", "No such file or directory"},
      {"", "No such file or directory"},
      {rig / "file/boards.csv", "Not a directory"},
      {rig / (std::string(256, 'b') + ".csv"), "File name too long"},
  };
  for (const auto& c : cases) {
    const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", c.log});
    EXPECT_EQ(1, r.status) << c.log;
    EXPECT_EQ("zorvane-cli: Could not open the log " + c.log + ": " + c.cause + ". Nothing was written.\n", r.err);
    EXPECT_TRUE(rig.jig->Chip(0).Log().empty()) << c.log;
  }
}

TEST(Production, ADeviceThatCannotBeUsedEndsTheRunWithTheWindowsWords) {
  TCliRig rig;
  rig.chip->SetOpenError(ENOENT);
  WriteText(rig / "board.eep", Text(BoardImage()));
  const TCliResult r = rig.Run({"production", rig / "board.eep", "--log", rig / "boards.csv"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("zorvane-cli: cannot read the chip: Could not open /dev/i2c-0")) << r.err;
  EXPECT_EQ(std::string(ProductionLogHeader) + "\n", ReadText(rig / "boards.csv"))
      << "opened before the first board, no board in it";
}
}  // namespace

namespace {
// A log from before the rest of the record was logged goes on with its three
// columns, and the run says so once; an image with nowhere for the serial and
// MACs is warned of before the first board.
TEST(Production, AThreeColumnLogGoesOnSoAndWhatOnlyTheRegistryHoldsIsSaidFirst) {
  TJigRig rig;
  rig.jig->Add({{milliseconds(1000), milliseconds(4000)}});
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}});
  const std::string log = rig / "boards.csv";
  WriteText(log, "time,uuid,result\n2026-12-21T14:03:05+01:00,3f1c27e4-8a0b-5f6e-9d21-5b7a0c9e4d13,passed\n");
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", log, "--count", "2"});
  EXPECT_EQ(0, r.status) << r.err;
  const std::vector<std::string> err = Lines(r.err);
  ASSERT_LE(2u, err.size());
  EXPECT_EQ(RegistryOnlyWarning, err[0]);
  EXPECT_EQ("zorvane-cli: warning: the log " + log +
                " has the columns time,uuid,result alone: its boards get those three, and the registry keeps the rest.",
            err[1]);
  const std::vector<std::string> lines = Lines(ReadText(log));
  ASSERT_EQ(4u, lines.size());
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex("[^,]+,[0-9a-f-]{36},passed"))) << lines[i];
}
}  // namespace
