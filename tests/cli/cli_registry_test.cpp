// registry export and show over a registry a production run would have left.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "cli_rig.h"
#include "production_registry.h"
#include "uuid_source.h"

namespace {
struct TRegistryRig : TCliRig {
  TRegistryRig() {
    auto registry = OpenRegistry(*this / "line.sqlite");
    TAllocationRequest request;
    std::string failure;
    request.serialFormat = *TSerialFormat::Parse("ACME-{:03}", failure);
    request.macBlock = ParseMacBlock("02:12:34:00:00:00/24", failure);
    request.macsPerBoard = 2;
    request.freshUuid = [] { return SystemUuid(); };
    request.station = "jig-1";
    for (const char* result : {"passed", "failed"}) {
      boards.push_back(registry->Allocate(request));
      registry->Finish(boards.back().id, result, std::string(64, 'c'));
      boards.back().result = result;
    }
  }
  std::vector<TBoardRecord> boards;
};

TEST(Registry, ExportsTheLogsCsvToStandardOutputOrAFile) {
  TRegistryRig rig;
  const std::string csv = "time,uuid,result\n" + rig.boards[0].time + "," + rig.boards[0].uuid + ",passed\n" +
                          rig.boards[1].time + "," + rig.boards[1].uuid + ",failed\n";
  const TCliResult r = rig.Run({"registry", "export", "--csv", "--registry", rig / "line.sqlite"});
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(csv, r.out);
  const TCliResult toFile =
      rig.Run({"registry", "export", "--csv", "-o", rig / "boards.csv", "--registry", rig / "line.sqlite"});
  EXPECT_EQ(0, toFile.status) << toFile.err;
  EXPECT_EQ("", toFile.out);
  EXPECT_EQ(csv, ReadText(rig / "boards.csv"));
}

TEST(Registry, ShowsABoardFoundBySerialUuidOrMac) {
  TRegistryRig rig;
  const TBoardRecord& b = rig.boards[1];
  const std::string row = "serial: ACME-002\nuuid: " + b.uuid +
                          "\nmacs: 02:12:34:00:00:02,02:12:34:00:00:03\nresult: failed\ntime: " + b.time +
                          "\nstation: jig-1\nimage sha256: " + std::string(64, 'c') + "\n";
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

// A text in serial_number once aborted both commands (status 134).
TEST(Registry, ARowThatDoesNotParseIsAFailureThatNamesIt) {
  TRegistryRig rig;
  const std::string path = rig / "line.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE boards SET serial_number = 'x' WHERE id = 2", nullptr, nullptr, nullptr));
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
    EXPECT_EQ("", r.out) << args[1];
  }
}

TEST(Registry, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"registry", "export"}, "registry export: give --csv."},
      {{"registry", "show"}, "registry show: give a serial, a UUID or a MAC address."},
      {{"registry", "list"}, "registry: \"list\" is neither export nor show."},
      {{"registry"}, "registry: export|show is missing."},
      {{"registry", "show", "ACME-1", "-o", "row.txt"}, "registry show: -o goes with export."},
  };
  for (const auto& c : cases) {
    TCliRig rig;
    const TCliResult r = rig.Run(c.args);
    EXPECT_EQ(2, r.status) << c.said;
    EXPECT_EQ(0u, r.err.find(std::string("zorvane-cli: ") + c.said)) << r.err;
  }
}
}  // namespace
