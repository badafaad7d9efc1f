// production over a simulated jig: boards put on and taken off at set times of
// the simulated clock, each its own chip, so that the run is fast and repeats.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <regex>
#include <sstream>

#include "atom_decoder.h"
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

  TSim24Cxx& Add(std::vector<TSpell> spells) {
    FBoards.push_back({std::move(spells), TSim24Cxx::For(ec32, FClock), -1, false});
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

TEST(Production, ThreeBoardsComeAndGoOneWriteProtectedIsLoggedAsFailedAndTheRunGoesOn) {
  TJigRig rig;
  // The first board's contacts bounce before they settle.
  rig.jig->Add({{milliseconds(1000), milliseconds(1150)}, {milliseconds(1300), milliseconds(4000)}});
  rig.jig->Add({{milliseconds(6000), milliseconds(9000)}}).SetWriteProtect(true);
  rig.jig->Add({{milliseconds(11000), milliseconds(14000)}});
  TSim24Cxx& fourth = rig.jig->Add({{milliseconds(16000), milliseconds(19000)}});
  std::vector<uint64_t> firstWrites;
  rig.jig->onFirstWrite = [&](size_t) { firstWrites.push_back(rig.chip->NowUs()); };

  const std::string log = rig / "boards.csv";
  const TCliResult r = rig.Run({"production", rig / "board.hex", "--log", log, "--count", "2"});
  EXPECT_EQ(0, r.status) << r.err;

  // One line per board in the log, on standard output the same results.
  const std::vector<std::string> logLines = Lines(ReadText(log));
  ASSERT_EQ(4u, logLines.size()) << ReadText(log);
  EXPECT_EQ("time,uuid,result", logLines[0]);
  const std::regex line("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d,([0-9a-f-]{36}),(passed|failed)");
  std::vector<std::string> uuids, results;
  for (size_t i = 1; i < logLines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(logLines[i], m, line)) << logLines[i];
    uuids.push_back(m[1]);
    results.push_back(m[2]);
  }
  EXPECT_EQ((std::vector<std::string>{"passed", "failed", "passed"}), results);
  EXPECT_NE(uuids[0], uuids[1]);
  EXPECT_NE(uuids[1], uuids[2]);
  EXPECT_NE(uuids[0], uuids[2]);
  EXPECT_EQ((std::vector<std::string>{"Board 1: " + uuids[0] + " passed", "Board 2: " + uuids[1] + " failed",
                                      "Board 3: " + uuids[2] + " passed",
                                      "2 boards passed, 1 failed; the log is " + log + "."}),
            Lines(r.out));
  EXPECT_NE(std::string::npos, r.err.find("zorvane-cli: board 2: the chip does not hold the image: Verify failed")) << r.err;

  // Each good board holds the image with the UUID logged for it, its CRC right.
  for (const size_t board : {0u, 2u}) {
    const TDecodedImage d = DecodeImage(rig.jig->Chip(board).Memory());
    EXPECT_TRUE(d.problems.empty()) << board;
    EXPECT_EQ(uuids[board], CanonicalUuidText(d.atoms.vendor.uuid));
  }
  EXPECT_EQ(std::vector<uint8_t>(4096, 0xFF), rig.jig->Chip(1).Memory());
  // Written only once it answered for half a second; the fourth board never.
  ASSERT_EQ(3u, firstWrites.size());
  EXPECT_GE(firstWrites[0], 1800000u);
  EXPECT_LT(firstWrites[0], 2000000u);
  EXPECT_GE(firstWrites[1], 6500000u);
  EXPECT_GE(firstWrites[2], 11500000u);
  EXPECT_TRUE(fourth.Log().empty());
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
  EXPECT_EQ("Stopped: 2 boards passed, 0 failed; the log is " + log + ".", Lines(r.out).back());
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
  EXPECT_EQ("time,uuid,result\n", ReadText(rig / "boards.csv")) << "opened before the first board, no board in it";
}
}  // namespace
