// The production run without a front end: the request's bounds, what is
// refused before the first board, the registry and log policy, and board
// after board on a simulated jig.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "atom_decoder.h"
#include "hat_image_writer.h"
#include "production_log.h"
#include "production_registry.h"
#include "production_run.h"
#include "sim_24cxx.h"
#include "temp_dir.h"

namespace {
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Opens production runs from a request and programs simulated boards with them. OpenProductionRun
// gives back a run, a problem tied to one field of the request, or a failure met while opening
// files. An opened run takes boards singly through ProgramNext, or in a row through RunBoards,
// which waits on a board arrival and tells an observer what happens. Clock and scanner are passed
// in as seams, so timing and serials are under the tests' control. Afterwards the log and the
// registry are read again and compared with what the run reported.
size_t LineCount(const std::string& path) {
  std::ifstream file(path);
  size_t lines = 0;
  for (std::string line; std::getline(file, line);) ++lines;
  return lines;
}

// A jig whose board sits on it while the clock is inside one of its spells.
struct TJigClock : TClock {
  // The simulator may still be null here, but it has to be set before the first Sleep, which uses
  // it.
  explicit TJigClock(std::shared_ptr<TSim24Cxx> sim) : sim(std::move(sim)) {}
  microseconds Now() override { return inner->Now(); }
  // Presence changes here alone, after the time has moved on, so it matches the moment the sleeper
  // wakes. A spell includes its start and excludes its end: with 1000 to 1300 ms the board is
  // there at 1000 and gone at 1300.
  void Sleep(microseconds duration) override {
    inner->Sleep(duration);
    bool on = false;
    for (const auto& [from, to] : spells) on = on || (Now() >= from && Now() < to);
    sim->SetPresent(on);
  }
  std::shared_ptr<TSim24Cxx> sim;
  std::shared_ptr<TSimClock> inner = std::make_shared<TSimClock>();
  std::vector<std::pair<microseconds, microseconds>> spells;
};

// Starts each test from a request that is accepted as it stands, with an image, a log in a folder
// of its own and no registry named. The simulator and the chip access share one clock, so simClock
// and sim are declared before chip.
struct TProductionRunTest : testing::Test {
  TTempDir folder;
  std::shared_ptr<TSimClock> simClock = std::make_shared<TSimClock>();
  std::shared_ptr<TSim24Cxx> sim = TSim24Cxx::For(ec32, simClock);
  TChipAccess chip{TChipPlace{}, sim, simClock};
  TProductionRequest request;

  TProductionRunTest() {
    request.image = THatImageWriter::VendorOnlyHat();
    request.log = folder / "boards.csv";
  }
};
}  // namespace

TEST_F(TProductionRunTest, EveryBoundOfTheRequestIsCheckedOnce) {
  // Each change spoils one thing in a valid request, adding what is needed to reach that check:
  // the count of 0 MACs comes with a block, or the missing block could be reported instead. An
  // empty detail means the wording is not compared. The values sit just outside their bounds where
  // these matter, such as 2147483648, one past the largest signed 32-bit number, and 65535 where
  // atom numbers end at 65534.
  const struct {
    const char* what;
    std::function<void(TProductionRequest&)> change;
    TRequestField field;
    TRequestProblemKind kind;
    std::string detail;
  } cases[] = {
      {"serial below 0", [](auto& r) { r.serialStart = -1; }, TRequestField::SerialStart,
       TRequestProblemKind::BadValue, "\"-1\" is no serial number: give 0 to 2147483647."},
      {"serial past 32 bits", [](auto& r) { r.serialStart = 2147483648; }, TRequestField::SerialStart,
       TRequestProblemKind::BadValue, "\"2147483648\" is no serial number: give 0 to 2147483647."},
      {"no MACs a board", [](auto& r) { r.macBlock = "02:12:34:00:00:00/24", r.macsPerBoard = 0; },
       TRequestField::MacsPerBoard, TRequestProblemKind::BadValue,
       "\"0\" is no count of addresses: give 1 to 65535."},
      {"MACs without a block", [](auto& r) { r.macsPerBoard = 2; }, TRequestField::MacsPerBoard,
       TRequestProblemKind::Needs, ""},
      {"an index past the atoms", [](auto& r) { r.customCommand = "true", r.customIndex = 0xFFFF; },
       TRequestField::CustomIndex, TRequestProblemKind::BadValue, "\"65535\" is no atom number: give 0 to 65534."},
      {"an index with nothing to put there", [](auto& r) { r.customIndex = 0; }, TRequestField::CustomIndex,
       TRequestProblemKind::Needs, ""},
      {"a command given no time", [](auto& r) { r.customCommand = "true", r.customTimeout = 0; },
       TRequestField::CustomTimeout, TRequestProblemKind::BadValue, "\"0\" is no time limit in seconds: give 1 to 3600."},
      {"a time limit with no command", [](auto& r) { r.customTimeout = 5; }, TRequestField::CustomTimeout,
       TRequestProblemKind::Needs, ""},
      {"a command after the board that does not split", [](auto& r) { r.onBoardCommand = "lamp 'on"; },
       TRequestField::OnBoardCommand, TRequestProblemKind::BadValue, ""},
      {"a command after the board of no word", [](auto& r) { r.onBoardCommand = "  "; },
       TRequestField::OnBoardCommand, TRequestProblemKind::BadValue, ""},
      {"a time limit with nothing after the board", [](auto& r) { r.onBoardTimeout = 5; },
       TRequestField::OnBoardTimeout, TRequestProblemKind::Needs, ""},
      {"a command after the board given no time", [](auto& r) { r.onBoardCommand = "true", r.onBoardTimeout = 0; },
       TRequestField::OnBoardTimeout, TRequestProblemKind::BadValue,
       "\"0\" is no time limit in seconds: give 1 to 3600."},
      {"a template and a command", [](auto& r) { r.customTemplate = "t", r.customCommand = "c"; },
       TRequestField::CustomTemplate, TRequestProblemKind::OneOf, ""},
      {"a settle time of minutes", [](auto& r) { r.settle = milliseconds(60000); }, TRequestField::Settle,
       TRequestProblemKind::BadValue, "\"60000\" is no settle time in milliseconds: give 0 to 10000."},
      {"no boards", [](auto& r) { r.count = 0; }, TRequestField::Count, TRequestProblemKind::BadValue,
       "\"0\" is no number of boards: give 1 or more."},
      {"a namespace that is no UUID", [](auto& r) { r.uuidNamespace = "acme"; }, TRequestField::UuidNamespace,
       TRequestProblemKind::BadValue, "\"acme\" is no UUID."},
      {"a server URL with a raw / in its password", [](auto& r) { r.registry = "postgresql://line:Secr/3t@db/boards"; },
       TRequestField::Registry, TRequestProblemKind::BadValue,
       "the registry URL does not parse; percent-encode the password."},
      {"an image with no vendor atom", [](auto& r) { r.image.assign(4096, 0xFF); }, TRequestField::Image,
       TRequestProblemKind::BadValue, ""},
  };
  for (const auto& c : cases) {
    // Worked on as a copy, so one case's change cannot leak into the next.
    TProductionRequest r = request;
    c.change(r);
    const TRunOpening opening = OpenProductionRun(r, {});
    ASSERT_TRUE(opening.problem) << c.what;
    EXPECT_EQ(c.field, opening.problem->field) << c.what;
    EXPECT_EQ(c.kind, opening.problem->kind) << c.what;
    if (!c.detail.empty()) {
      EXPECT_EQ(c.detail, opening.problem->detail) << c.what;
    }
    EXPECT_FALSE(opening.run) << c.what;
    // The log stands for all that a run opens: a refused request must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(*r.log)) << c.what << ": refused before anything is opened";
  }
  // The other side of the bounds: the largest values pass together. The /24 block leaves 24 bits,
  // 16777216 addresses, so 65535 a board fit in it.
  request.serialStart = 2147483647;
  request.macBlock = "02:12:34:00:00:00/24";
  request.macsPerBoard = 65535;
  EXPECT_FALSE(CheckProductionRequest(request)) << "the bounds themselves are taken";
}

// A registry named but mistyped would start serials and MACs at 1 again.
TEST_F(TProductionRunTest, ARegistryNamedThatIsNotThereIsRefusedUnlessAskedToMakeIt) {
  request.registry = folder / "line.sqlite";
  TRunOpening opening = OpenProductionRun(request, {});
  // The flag tells this refusal from other failures, so a caller can offer to make the registry
  // without reading the message.
  EXPECT_TRUE(opening.registryMissing);
  EXPECT_EQ("The registry " + *request.registry + " does not exist.", opening.failure.detail);
  EXPECT_FALSE(std::filesystem::exists(*request.registry));
  EXPECT_FALSE(std::filesystem::exists(*request.log)) << "the log is not made for a run refused";

  request.createRegistry = true;
  // From here on opening holds a live run, with its registry and log open, until the test ends.
  opening = OpenProductionRun(request, {});
  ASSERT_TRUE(opening.run) << opening.failure.detail;
  EXPECT_TRUE(std::filesystem::exists(*request.registry));
  // Opening the log writes its header at once; no board has been programmed yet.
  EXPECT_EQ(1u, LineCount(*request.log)) << "the header line";

  request.createRegistry = false;
  // The flag is off again, so this passes just because the file exists. The earlier run still has
  // it open, so a second opening beside it is accepted too.
  EXPECT_TRUE(OpenProductionRun(request, {}).run) << "there now";
}

TEST_F(TProductionRunTest, ALogThatCannotBeOpenedRefusesTheRunBeforeAnyBoard) {
  // The folder is not there, and the run does not make it: the system's own error is passed on.
  request.log = folder / "missing/boards.csv";
  const TRunOpening opening = OpenProductionRun(request, {});
  EXPECT_FALSE(opening.run);
  EXPECT_EQ(TFailureKind::FileError, opening.failure.kind);
  EXPECT_NE(std::string::npos, opening.failure.detail.find("No such file or directory")) << opening.failure.detail;
  EXPECT_FALSE(opening.registryMissing);
  // An operator must learn of this before a board is touched, so the simulator's record of bus
  // traffic has to be empty.
  EXPECT_TRUE(sim->Log().empty()) << "the chip is never touched";
}

// With a registry named, the boards go there and the log beside; without one,
// into production.sqlite beside the log, as the command line has always done.
TEST_F(TProductionRunTest, EachBoardIsRecordedInTheRegistryAndTheLogWithOrWithoutARegistryNamed) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named);
    // A folder for each pass, so that the log and registry of the first cannot add rows to the
    // second's counts.
    TTempDir place;
    TProductionRequest r = request;
    r.log = place / "boards.csv";
    r.serialFormat = "ACME-{:06}";
    r.serialStart = 41;
    // A registry named must be asked for explicitly when it does not exist yet; the default one
    // beside the log is made without asking.
    if (named) r.registry = place / "line.sqlite", r.createRegistry = true;
    TRunOpening opening = OpenProductionRun(r, {});
    ASSERT_TRUE(opening.run) << opening.failure.detail;
    EXPECT_EQ(named ? place / "line.sqlite" : place / "production.sqlite", opening.run->RegistryPlace());
    ASSERT_EQ(1u, opening.notes.size()) << "nothing on the board carries the serial";
    EXPECT_EQ("the serial and MACs are only in the registry: nothing on the board will carry them",
              opening.notes[0]);

    std::vector<std::string> told;
    for (int board = 0; board < 2; ++board) {
      // Wiping the one simulated chip stands for putting a new, blank board in its place.
      sim->Fill(0xFF);
      const TBoardOutcome outcome =
          opening.run->ProgramNext(chip, NoChipJob(), [&](const TBoardData& data) { told.push_back(data.serial); });
      EXPECT_TRUE(outcome.Passed()) << outcome.write.failure.detail;
    }
    EXPECT_EQ((std::vector<std::string>{"ACME-000041", "ACME-000042"}), told) << "told before the write";
    EXPECT_EQ(2, opening.run->Counts().passed);
    // Read through a connection of its own while the run is still open, which shows the rows are
    // stored and not just held by the run.
    const std::vector<TBoardRecord> rows = OpenRegistry(opening.run->RegistryPlace())->Boards();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("ACME-000042", rows[1].serial);
    // The header and one line for each of the two boards.
    EXPECT_EQ(3u, LineCount(*r.log));
  }
}

// Probed every 10 ms, a board counts as placed after answering for the settle
// time, and as taken off after as long silent; one placed soon after the last
// one left is seen.
TEST_F(TProductionRunTest, BoardAfterBoardOnTheJigEachSeenWithinAProbeAndTheSettleTime) {
  // Clock and simulator need each other, so the clock starts without one. The simulator is given
  // the inner clock and not this wrapper, which also keeps the two from owning each other in a
  // circle.
  auto clock = std::make_shared<TJigClock>(nullptr);
  auto jigSim = TSim24Cxx::For(ec32, clock->inner);
  clock->sim = jigSim;
  jigSim->SetPresent(false);
  // The gap from 1300 to 1330 ms is the hard part: the chip must be seen silent for the settle
  // time within it, or the second placing would count as the first board still lying there.
  clock->spells = {{milliseconds(1000), milliseconds(1300)}, {milliseconds(1330), milliseconds(1700)}};
  // The chip's own waits run on the inner clock, so they advance the time without changing
  // presence.
  TChipAccess jig{TChipPlace{}, jigSim, clock->inner};
  request.count = 2;
  TProductionSeams seams;
  seams.clock = clock;
  TRunOpening opening = OpenProductionRun(request, seams);
  ASSERT_TRUE(opening.run) << opening.failure.detail;

  struct TTimes : TProductionObserver {
    explicit TTimes(TJigClock& clock) : clock(clock) {}
    // Called before the write begins, so the time noted is when the board was accepted, without
    // the length of the write.
    void Writing(int64_t, const TBoardData&) override { starts.push_back(clock.Now()); }
    void Finished(int64_t, const TBoardOutcome& board, const TProductionCounts&) override {
      results.push_back(board.Passed());
    }
    TJigClock& clock;
    std::vector<microseconds> starts;
    std::vector<bool> results;
  } observer(*clock);
  const std::unique_ptr<TBoardArrival> arrival = JigPresence(jig, clock, request.settle, {});
  const TRunSummary summary = RunBoards(*opening.run, jig, *arrival, observer, NoChipJob());
  EXPECT_EQ(TRunEnd::CountReached, summary.end) << summary.failure.detail;
  EXPECT_EQ((std::vector<bool>{true, true}), observer.results);
  ASSERT_EQ(2u, observer.starts.size());
  // The second board is the same chip put back 30 ms after it left: seen again.
  for (size_t b = 0; b < 2; ++b) {
    const microseconds placed = b == 0 ? milliseconds(1000) : milliseconds(1330);
    // Sooner than this, the board would have been written before its contacts had answered for the
    // whole settle time.
    EXPECT_GE(observer.starts[b], placed + request.settle) << b;
    // At worst the board arrives just after a probe, which costs one more interval of 10 ms; 2 ms
    // are left as slack. For the second board that is 1342 ms plus the settle time.
    EXPECT_LE(observer.starts[b], placed + request.settle + JigProbeInterval + milliseconds(2)) << b;
  }
}

// Serials from a scanner: one a passed board has is refused and another
// scanned for the same board, one only a failed board had is taken again; the
// command after each board is told its values, and its failure is a note only.
TEST_F(TProductionRunTest, ScannedSerialsAndTheCommandAfterEachBoard) {
  const std::string told = folder / "told.txt";
  request.serialsScanned = true;
  // The shell appends one line of the values it was told, then ends with the status of test: 0 for
  // a passed board, 1 for any other. That gives the failed board a failing command as well.
  request.onBoardCommand = "sh -c 'echo \"$ZORVANE_RESULT $ZORVANE_SERIAL $ZORVANE_MACS [$ZORVANE_REASON]\" >> " +
                           told + "; test $ZORVANE_RESULT = passed'";
  request.macBlock = "02:12:34:00:00:00/24";
  // Board 1 takes SN-1. For board 2 the second SN-1 is refused as taken and "bad\x01" for its
  // control character, the blank scan is passed over without a refusal, and "SN-2\r" loses its
  // line end and is used. Board 3 may take SN-2 again because board 2 failed, and the nullopt ends
  // the run.
  std::vector<std::optional<std::string>> scans = {"SN-1", "SN-1", "bad\x01", " \r", "SN-2\r", "SN-2", std::nullopt};
  TProductionSeams seams;
  // The lambda keeps its own position, hence mutable. Asking for more scans than listed makes at()
  // throw, so an extra request does not go unnoticed.
  seams.scanSerial = [&scans, next = size_t{0}]() mutable { return scans.at(next++); };
  TRunOpening opening = OpenProductionRun(request, seams);
  ASSERT_TRUE(opening.run) << opening.failure.detail;

  // One object is both the observer and the arrival, so the boards' placing and what is noted
  // about them stay in step.
  struct TBoards : TProductionObserver, TBoardArrival {
    explicit TBoards(TSim24Cxx& sim) : sim(sim) {}
    // Answers at once whatever is awaited, so no time passes between boards and the end of the
    // serials is what stops the run.
    TArrival Await(bool placed, TFailure&) override { return placed ? TArrival::Placed : TArrival::Removed; }
    // The second board is write-protected.
    void Writing(int64_t number, const TBoardData&) override {
      sim.Fill(0xFF);
      // Set for each board anew: on for number 2 and off again for number 3, the same serial's
      // second try.
      sim.SetWriteProtect(number == 2);
    }
    void SerialRefused(int64_t number, const TFailure& why) override { refused.emplace_back(number, why.detail); }
    void Finished(int64_t, const TBoardOutcome& board, const TProductionCounts&) override {
      ended.emplace_back(board.board.serial, board.Passed());
      notes.push_back(board.note);
    }
    TSim24Cxx& sim;
    std::vector<std::pair<int64_t, std::string>> refused;
    std::vector<std::pair<std::string, bool>> ended;
    std::vector<std::string> notes;
  } boards(*sim);
  const TRunSummary summary = RunBoards(*opening.run, chip, boards, boards, NoChipJob());
  EXPECT_EQ(TRunEnd::SerialsEnded, summary.end) << summary.failure.detail;
  EXPECT_EQ(2, summary.counts.passed);
  EXPECT_EQ(1, summary.counts.failed);
  // Refused scans do not count as boards: seven scans lead to three boards.
  EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"SN-1", true}, {"SN-2", false}, {"SN-2", true}}), boards.ended);
  ASSERT_EQ(2u, boards.refused.size());
  // Both refusals carry number 2: a refused serial does not use up the board's number.
  EXPECT_EQ(2, boards.refused[0].first);
  EXPECT_NE(std::string::npos, boards.refused[0].second.find("The serial SN-1 is taken: a board that passed has it"))
      << boards.refused[0].second;
  EXPECT_EQ(std::make_pair(int64_t{2}, std::string("The serial scanned holds a control character: no serial.")),
            boards.refused[1]);
  EXPECT_EQ("", boards.notes[0]);
  // The failed command leaves a note and nothing more; the run went on to a third board.
  EXPECT_EQ("the command after the board, sh, failed (exit status 1)", boards.notes[1]);

  std::ifstream file(told);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("passed SN-1 02:12:34:00:00:00 []", lines[0]);
  // The failed board's address is used up: it had 01, and the next board gets 02 instead of taking
  // it again. The reason is compared by its start, since more text follows.
  EXPECT_EQ(0u, lines[1].find("failed SN-2 02:12:34:00:00:01 [Verify failed")) << lines[1];
  EXPECT_EQ("passed SN-2 02:12:34:00:00:02 []", lines[2]);

  // The registry keeps both tries of SN-2, the failed one with its note.
  const std::vector<TBoardRecord> rows = OpenRegistry(opening.run->RegistryPlace())->Find("SN-2");
  // Finding by serial gives both tries, the failed one first, in the order they were made.
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(BoardFailed, rows[0].result);
  EXPECT_EQ(boards.notes[1], rows[0].note);
  EXPECT_EQ(BoardPassed, rows[1].result);
}
