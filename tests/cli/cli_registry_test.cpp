// registry export and show over a registry a production run would have left.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_rig.h"
#include "production_log.h"
#include "production_registry.h"
#include "uuid_source.h"

namespace {
// Fills an SQLite registry through OpenRegistry, Allocate and Finish, then runs the command line
// on it in process. The rig finishes its boards alternately passed and failed and keeps their
// records, so a test can build the expected text from the UUIDs and times really allocated. The
// tests compare exit status, standard output and standard error: 0 for success, 1 for a board, row
// or registry that cannot be given, 2 for wrong usage.
struct TRegistryRig : TCliRig {
  // Every second board failed.
  explicit TRegistryRig(int count = 2) {
    auto registry = OpenRegistry(*this / "line.sqlite");
    TAllocationRequest request;
    std::string failure;
    // The serials the tests spell out rest on this padding and on a fresh registry counting from
    // 1: the first board becomes ACME-001.
    request.serialFormat = *TSerialFormat::Parse("ACME-{:03}", failure);
    request.macBlock = ParseMacBlock("02:12:34:00:00:00/24", failure);
    // With two addresses a board, board index i takes block offsets 2i and 2i+1, so the second
    // board (i = 1) gets the addresses ending in 02 and 03.
    request.macsPerBoard = 2;
    request.freshUuid = [] { return SystemUuid(); };
    request.station = "jig-1";
    for (int i = 0; i < count; ++i) {
      // Odd indexes fail: of three boards ACME-001 and ACME-003 pass and ACME-002 fails.
      const char* result = i % 2 ? "failed" : "passed";
      boards.push_back(registry->Allocate(request));
      // The 64 letters c come back as the image sha256; the read-back one stays empty, so the
      // tests see both a filled and an empty column.
      registry->Finish(boards.back().id, {result, "", std::string(64, 'c'), "", 0, ""});
      // The record was taken before Finish ran, so its result is set by hand to agree with the
      // row.
      boards.back().result = result;
    }
  }
  std::vector<TBoardRecord> boards;
};

TEST(Registry, ExportsEveryColumnAsCsvOrJsonLinesToStandardOutputOrAFile) {
  TRegistryRig rig;
  // The MAC list is quoted because it holds commas itself. The fixed "ACME-00" before b + 1 fits
  // the padded serials for up to nine boards.
  const auto csvLine = [&](size_t b, const char* result, const char* macs) {
    return rig.boards[b].time + "," + rig.boards[b].uuid + "," + result + ",ACME-00" + std::to_string(b + 1) + ",\"" +
           macs + "\",jig-1,,,,," + std::string(64, 'c') + ",,0.000,\n";
  };
  const std::string csv = std::string(ProductionLogHeader) + "\n" +
                          csvLine(0, "passed", "02:12:34:00:00:00,02:12:34:00:00:01") +
                          csvLine(1, "failed", "02:12:34:00:00:02,02:12:34:00:00:03");
  const std::string registry = rig / "line.sqlite";
  // Four spellings of one request: CSV is the format when none is given, and "-" is the output
  // when -o is left out, so the text must be the same for all.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--csv"}, {"-o", "-"}, {"--csv", "-o", "-"}}) {
    std::vector<std::string> words = {"registry", "export", "--registry", registry};
    words.insert(words.end(), args.begin(), args.end());
    const TCliResult r = rig.Run(words);
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(csv, r.out) << args.size();
  }
  // The path is relative on purpose: a file made by mistake would land in the working directory,
  // not in the rig's folder.
  EXPECT_FALSE(std::filesystem::exists("-")) << "- is standard output, not a file";
  const TCliResult toFile = rig.Run({"registry", "export", "-o", rig / "boards.csv", "--registry", registry});
  EXPECT_EQ(0, toFile.status) << toFile.err;
  // With a file named, the rows go there and standard output must stay empty.
  EXPECT_EQ("", toFile.out);
  EXPECT_EQ(csv, ReadText(rig / "boards.csv"));

  const TCliResult json = rig.Run({"registry", "export", "--json", "--registry", registry});
  EXPECT_EQ(0, json.status) << json.err;
  std::istringstream lines(json.out);
  std::vector<nlohmann::json> rows;
  // Parsing line by line holds the output to one complete object a line; an enclosing array or a
  // row spread over lines would make parse throw.
  for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("ACME-002", rows[1]["serial"]);
  EXPECT_EQ("failed", rows[1]["result"]);
  EXPECT_EQ((std::vector<std::string>{"02:12:34:00:00:02", "02:12:34:00:00:03"}), rows[1]["macs"]);
  EXPECT_EQ(rig.boards[1].uuid, rows[1]["uuid"]);
}

TEST(Registry, ExportTakesOnlyTheRowsItsFiltersMatch) {
  // Three boards give passed, failed, passed, so a filter on passed has to skip a row in the
  // middle.
  TRegistryRig rig(3);
  // The time filters treat the boards as stamped 1970-01-01T00:00:00Z. A --since one second later
  // takes none, while an --until of that very second still takes ACME-002, so the end of the span
  // is included, as both ends of a serial range are.
  const struct {
    std::vector<std::string> filter;
    std::vector<std::string> serials;
  } cases[] = {
      {{"--result", "failed"}, {"ACME-002"}},
      {{"--result", "passed"}, {"ACME-001", "ACME-003"}},
      {{"--station", "jig-1"}, {"ACME-001", "ACME-002", "ACME-003"}},
      {{"--station", "jig-2"}, {}},
      {{"--serial", "ACME-002"}, {"ACME-002"}},
      {{"--serial", "ACME-002..ACME-003"}, {"ACME-002", "ACME-003"}},
      {{"--since", "1970-01-01"}, {"ACME-001", "ACME-002", "ACME-003"}},
      {{"--until", "1969-12-31"}, {}},
      {{"--since", "1970-01-01T00:00:01+00:00"}, {}},
      {{"--until", "1970-01-01T00:00:00Z", "--result", "failed"}, {"ACME-002"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"registry", "export", "--json", "--registry", rig / "line.sqlite"};
    words.insert(words.end(), c.filter.begin(), c.filter.end());
    const TCliResult r = rig.Run(words);
    EXPECT_EQ(0, r.status) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> serials;
    for (std::string line; std::getline(lines, line);) serials.push_back(nlohmann::json::parse(line)["serial"]);
    // The serials are compared in order, not as a set. The message reads two words, so a case's
    // filter must hold at least an option and its value.
    EXPECT_EQ(c.serials, serials) << c.filter[0] << " " << c.filter[1];
  }
}

TEST(Registry, ShowsEveryRowOfABoardFoundBySerialUuidOrMac) {
  TRegistryRig rig;
  const TBoardRecord& b = rig.boards[1];
  // Empty values still print their label, colon and space, so a row has the same lines whatever
  // was recorded.
  const std::string row = "serial: ACME-002\nuuid: " + b.uuid +
                          "\nmacs: 02:12:34:00:00:02,02:12:34:00:00:03\nresult: failed\ntime: " + b.time +
                          "\nstation: jig-1\noperator: \ndevice: \naddress: \nseconds: 0.000\nimage sha256: " +
                          std::string(64, 'c') + "\nread back sha256: \n";
  // The address is the second of the board's two, so a lookup that compared just the first of the
  // list would fail here.
  for (const std::string& key : {std::string("ACME-002"), b.uuid, std::string("02:12:34:00:00:03")}) {
    const TCliResult r = rig.Run({"registry", "show", key, "--registry", rig / "line.sqlite"});
    EXPECT_EQ(0, r.status) << key << r.err;
    EXPECT_EQ(row, r.out) << key;
  }
  const TCliResult missing = rig.Run({"registry", "show", "ACME-009", "--registry", rig / "line.sqlite"});
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("zorvane-cli: No board in the registry " + rig / "line.sqlite" + " has the serial, UUID or MAC ACME-009.\n",
            missing.err);
}

// A mistyped registry once answered "no board" with status 0, an empty database made in its name.
TEST(Registry, ARegistryThatIsNotThereIsSaidSoAndNeverMade) {
  TCliRig rig;
  // Two letters are swapped, and a plain rig is used, so no registry exists under either spelling.
  const std::string typo = rig / "lnie.sqlite";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"registry", "export"},
                                               std::vector<std::string>{"registry", "show", "ACME-002"}}) {
    std::vector<std::string> words = args;
    words.insert(words.end(), {"--registry", typo});
    const TCliResult r = rig.Run(words);
    EXPECT_EQ(1, r.status) << args[1];
    EXPECT_EQ("zorvane-cli: The registry " + typo + " does not exist.\n", r.err) << args[1];
    // sqlite3_open creates a missing file by default, so the right message alone would not show
    // that nothing was made.
    EXPECT_FALSE(std::filesystem::exists(typo)) << args[1];
  }
}

// A text in serial_number once aborted both commands (status 134).
TEST(Registry, ARowThatDoesNotParseIsAFailureThatNamesIt) {
  TRegistryRig rig;
  const std::string path = rig / "line.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  // SQLite can keep text in a column meant for numbers, which lets the test plant a value that
  // does not parse. Row id 2 is the rig's second board, ACME-002.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE boards SET serial_number = 'x' WHERE id = 2", nullptr, nullptr, nullptr));
  // Closed before the command opens the same file, so the two connections do not overlap.
  sqlite3_close(db);
  const std::string said = "zorvane-cli: The registry " + path +
                           " holds a row it cannot read: table boards, row id 2 (serial ACME-002): serial_number is \"x\".\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"registry", "export", "--csv"},
                                               std::vector<std::string>{"registry", "show", "ACME-002"}}) {
    std::vector<std::string> words = args;
    words.insert(words.end(), {"--registry", path});
    const TCliResult r = rig.Run(words);
    EXPECT_EQ(1, r.status) << args[1];
    EXPECT_EQ(said, r.err) << args[1];
    // Row 1 is still readable, yet export must print nothing at all: a partial list could pass for
    // a whole one.
    EXPECT_EQ("", r.out) << args[1];
  }
}

TEST(Registry, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"registry", "export", "--csv", "--json"}, "registry export: give one of --csv and --json."},
      {{"registry", "export", "--result", "programming"}, "registry export: --result \"programming\" is no result"},
      {{"registry", "export", "--since", "yesterday"}, "registry export: --since \"yesterday\" is no ISO 8601 date"},
      {{"registry", "export", "--serial", "A.."}, "registry export: --serial \"A..\" is no serial or range"},
      {{"registry", "show", "ACME-1", "--json"}, "registry show: --json goes with export."},
      {{"registry", "show"}, "registry show: give a serial, a UUID or a MAC address."},
      {{"registry", "list"}, "registry: \"list\" is neither export nor show."},
      {{"registry"}, "registry: export|show is missing."},
      {{"registry", "show", "ACME-1", "-o", "row.txt"}, "registry show: -o goes with export."},
  };
  for (const auto& c : cases) {
    // No registry is set up, so the status 2 expected below comes from the words alone; reaching
    // for a registry that is absent would give 1.
    TCliRig rig;
    const TCliResult r = rig.Run(c.args);
    EXPECT_EQ(2, r.status) << c.said;
    // Position 0 makes this a prefix test: the message may go on after the words listed, but
    // nothing may come before them.
    EXPECT_EQ(0u, r.err.find(std::string("zorvane-cli: ") + c.said)) << r.err;
  }
}
}  // namespace
