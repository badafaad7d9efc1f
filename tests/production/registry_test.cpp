// The registry in an SQLite file: serials, MACs and UUIDs allocated once each,
// whatever became of the board, and the count going on after a restart.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "production_registry.h"
#include "stopped_allocation.h"
#include "temp_dir.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
TAllocationRequest Request(const std::string& format = "ACME-{:06}", const char* macBlock = "02:12:34:00:00:00/44",
                           unsigned macsPerBoard = 2) {
  TAllocationRequest r;
  std::string failure;
  r.serialFormat = *TSerialFormat::Parse(format, failure);
  if (macBlock) r.macBlock = ParseMacBlock(macBlock, failure);
  r.macsPerBoard = macsPerBoard;
  r.freshUuid = [] { return SystemUuid(); };
  r.station = "jig-1";
  r.when = 1766322185;
  return r;
}

TEST(Registry, EachBoardGetsTheNextSerialAndMacsAFailedBoardsAreNeverHandedOutAgain) {
  TTempDir dir;
  const std::string path = dir / "production.sqlite";
  auto registry = OpenRegistry(path);
  const TBoardRecord first = registry->Allocate(Request());
  EXPECT_EQ("ACME-000001", first.serial);
  EXPECT_EQ((std::vector<std::string>{"02:12:34:00:00:00", "02:12:34:00:00:01"}), first.macs);
  EXPECT_EQ(BoardInProgress, first.result);
  registry->Finish(first.id, {"failed", "Verify failed.", "", "", 0, ""});
  const TBoardRecord second = registry->Allocate(Request());
  EXPECT_EQ("ACME-000002", second.serial);
  EXPECT_EQ((std::vector<std::string>{"02:12:34:00:00:02", "02:12:34:00:00:03"}), second.macs);
  EXPECT_NE(first.uuid, second.uuid);
  registry->Finish(second.id, {"passed", "", std::string(64, 'a'), std::string(64, 'b'), 0.035, ""});

  // Opened again, as after a restart: it goes on where it stood; a later start
  // number jumps ahead, an earlier one does not go back.
  registry = OpenRegistry(path);
  TAllocationRequest later = Request();
  later.serialStart = 100;
  EXPECT_EQ("ACME-000100", registry->Allocate(later).serial);
  const TBoardRecord next = registry->Allocate(Request());
  EXPECT_EQ("ACME-000101", next.serial);
  EXPECT_EQ("02:12:34:00:00:06", next.macs.front());

  const std::vector<TBoardRecord> boards = registry->Boards();
  ASSERT_EQ(4u, boards.size());
  EXPECT_EQ("failed", boards[0].result);
  EXPECT_EQ("passed", boards[1].result);
  EXPECT_EQ(std::string(64, 'a'), boards[1].imageSha256);
  EXPECT_EQ("jig-1", boards[1].station);
  EXPECT_EQ(BoardInProgress, boards[3].result);

  // WAL, so a reader never waits for a station's write.
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
  EXPECT_STREQ("wal", reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(Registry, FoundBySerialByUuidInAnyFormAndByAnyOfItsMacs) {
  TTempDir dir;
  auto registry = OpenRegistry(dir / "production.sqlite");
  registry->Allocate(Request());
  const TBoardRecord board = registry->Allocate(Request());
  const std::string braced = UuidText(*ParseUuidText(board.uuid));
  for (const std::string& key : {board.serial, board.uuid, braced, board.macs[1], std::string("02-12-34-00-00-03")}) {
    const std::vector<TBoardRecord> found = registry->Find(key);
    ASSERT_EQ(1u, found.size()) << key;
    EXPECT_EQ(board.id, found[0].id) << key;
    EXPECT_EQ(board.macs, found[0].macs) << key;
  }
  EXPECT_TRUE(registry->Find("ACME-000099").empty());
  EXPECT_TRUE(registry->Find("02:12:34:00:00:09").empty());
}

TEST(Registry, ARowKeepsWhoProgrammedTheBoardWhereHowItEndedAndHowLongItTook) {
  TTempDir dir;
  auto registry = OpenRegistry(dir / "production.sqlite");
  TAllocationRequest request = Request();
  request.operatorName = "ana";
  request.device = "/dev/i2c-0";
  request.address = 0x51;
  const TBoardRecord board = registry->Allocate(request);
  registry->Finish(board.id, {"failed", "Verify failed at 0x0010.", std::string(64, 'a'), std::string(64, 'b'), 0.125,
                              "the command after the board failed"});
  const TBoardRecord row = registry->Boards().at(0);
  EXPECT_EQ("ana", row.operatorName);
  EXPECT_EQ("/dev/i2c-0", row.device);
  EXPECT_EQ(0x51, row.address);
  EXPECT_EQ("failed", row.result);
  EXPECT_EQ("Verify failed at 0x0010.", row.reason);
  EXPECT_EQ(std::string(64, 'b'), row.readBackSha256);
  EXPECT_DOUBLE_EQ(0.125, row.seconds);
  EXPECT_EQ("the command after the board failed", row.note);
}

// A scanned serial: one a passed board has is refused; one only failed boards
// had is the same board tried again, and every row of it is found.
TEST(Registry, AScannedSerialIsGivenAgainOnlyAfterFailures) {
  TTempDir dir;
  auto registry = OpenRegistry(dir / "production.sqlite");
  TAllocationRequest scanned = Request();
  scanned.scannedSerial = "SN-7";
  const TBoardRecord first = registry->Allocate(scanned);
  EXPECT_EQ("SN-7", first.serial);
  EXPECT_FALSE(first.serialNumber);
  try {
    registry->Allocate(scanned);
    ADD_FAILURE() << "a serial in progress given again";
  } catch (const TRegistryError& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("being programmed")) << error.what();
  }
  registry->Finish(first.id, {"failed", "Verify failed.", "", "", 0, ""});
  const TBoardRecord again = registry->Allocate(scanned);
  registry->Finish(again.id, {"passed", "", "", "", 0, ""});
  try {
    registry->Allocate(scanned);
    ADD_FAILURE() << "a passed board's serial given again";
  } catch (const TRegistryError& error) {
    EXPECT_EQ("The serial SN-7 is taken: a board that passed has it in the registry " + dir / "production.sqlite" + ".",
              std::string(error.what()));
  }
  const std::vector<TBoardRecord> rows = registry->Find("SN-7");
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("failed", rows[0].result);
  EXPECT_EQ("passed", rows[1].result);
  EXPECT_EQ("ACME-000001", registry->Allocate(Request()).serial) << "counting is not moved by scanned serials";
}

// A registry of the first schema (no version; serials and UUIDs unique) is
// brought to the new one in place when first opened, every row and MAC kept.
TEST(Registry, ARegistryOfTheFirstSchemaIsMigratedInPlace) {
  TTempDir dir;
  const std::string path = dir / "production.sqlite";
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK,
            sqlite3_exec(db,
                         "CREATE TABLE boards (id INTEGER PRIMARY KEY, time TEXT NOT NULL, station TEXT NOT NULL,"
                         " uuid TEXT NOT NULL UNIQUE, serial_number BIGINT NOT NULL UNIQUE, serial TEXT NOT NULL UNIQUE,"
                         " macs TEXT NOT NULL, result TEXT NOT NULL, image_sha256 TEXT);"
                         "CREATE TABLE board_macs (mac BIGINT PRIMARY KEY, board_id BIGINT NOT NULL REFERENCES boards (id));"
                         "INSERT INTO boards VALUES (3, '2026-12-21T14:03:05+01:00', 'jig-1',"
                         " 'f325ec9b-256a-49ef-800b-06e10b83ccf4', 7, 'ACME-000007', '02:12:34:00:00:00', 'passed', 'aa');"
                         "INSERT INTO board_macs VALUES (2277205082112, 3);",
                         nullptr, nullptr, nullptr));
  sqlite3_close(db);

  auto registry = OpenRegistry(path, TRegistryOpening::MustExist);
  const std::vector<TBoardRecord> rows = registry->Find("02:12:34:00:00:00");
  ASSERT_EQ(1u, rows.size()) << "the MAC follows its board";
  EXPECT_EQ("ACME-000007", rows[0].serial);
  EXPECT_EQ("passed", rows[0].result);
  EXPECT_EQ("aa", rows[0].imageSha256);
  EXPECT_EQ("", rows[0].operatorName);
  const TBoardRecord next = registry->Allocate(Request());
  EXPECT_EQ("ACME-000008", next.serial);
  EXPECT_EQ("02:12:34:00:00:01", next.macs[0]);

  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT version FROM registry_schema", -1, &statement, nullptr);
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(statement));
  EXPECT_EQ(RegistrySchemaVersion, sqlite3_column_int(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  EXPECT_EQ(2u, OpenRegistry(path)->Boards().size()) << "opened again: migrated once";
}

TEST(Registry, AFileThatMustExistIsNeverMade) {
  TTempDir dir;
  try {
    OpenRegistry(dir / "typo.sqlite", TRegistryOpening::MustExist);
    ADD_FAILURE() << "opened";
  } catch (const TRegistryMissing& missing) {
    EXPECT_EQ("The registry " + dir / "typo.sqlite" + " does not exist.", std::string(missing.what()));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "typo.sqlite"));
}

TEST(Registry, UuidsFromTheSerialInANamespace) {
  TTempDir dir;
  TAllocationRequest request = Request("{}", nullptr, 0);
  request.uuidNamespace = ParseUuidText("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  request.freshUuid = [] {
    ADD_FAILURE() << "a fresh UUID was made";
    return TGUID{};
  };
  const TBoardRecord a = OpenRegistry(dir / "a.sqlite")->Allocate(request);
  const TBoardRecord b = OpenRegistry(dir / "b.sqlite")->Allocate(request);
  EXPECT_EQ(a.uuid, b.uuid);  // the same serial: the same UUID
  EXPECT_EQ('5', a.uuid[14]);
  EXPECT_TRUE(a.macs.empty());
}

TEST(Registry, RefusalsTakeNothing) {
  TTempDir dir;
  auto registry = OpenRegistry(dir / "production.sqlite");
  // A block of 4 gives two boards two MACs each, then is used up.
  registry->Allocate(Request("{}", "02:12:34:00:00:00/46"));
  registry->Allocate(Request("{}", "02:12:34:00:00:00/46"));
  try {
    registry->Allocate(Request("{}", "02:12:34:00:00:00/46"));
    ADD_FAILURE() << "allocated past the block";
  } catch (const TRegistryError& error) {
    EXPECT_EQ("The MAC block 02:12:34:00:00:00/46 is used up: 4 of its 4 addresses are taken.", std::string(error.what()));
  }
  // A new format that makes a serial already given: refused by the registry.
  EXPECT_EQ("30", registry->Allocate(Request("{}0", nullptr, 0)).serial);
  TAllocationRequest clash = Request("{}", nullptr, 0);
  clash.serialStart = 30;
  EXPECT_THROW(registry->Allocate(clash), TRegistryError);
  EXPECT_EQ(3u, registry->Boards().size());
  EXPECT_EQ("4", registry->Allocate(Request("{}", nullptr, 0)).serial);

  try {
    OpenRegistry(dir / "missing/production.sqlite");
    ADD_FAILURE() << "opened a registry in a folder that is not there";
  } catch (const TRegistryError& error) {
    EXPECT_EQ("Could not open the registry " + dir / "missing/production.sqlite" + ": unable to open database file.",
              std::string(error.what()));
  }
}

// Values put into the file by hand or by a failing disk: once an uncaught
// std::invalid_argument, now a failure that names the row.
TEST(Registry, ARowThatDoesNotParseIsNamedAndNothingIsTaken) {
  const struct {
    const char* set;
    const char* said;  // after "table boards, row id 1 (serial ACME-000001): "
  } cases[] = {
      {"serial_number = 'abc'", "serial_number is \"abc\"."},
      {"serial_number = '12abc'", "serial_number is \"12abc\"."},
      {"uuid = 'none'", "uuid is \"none\"."},
      {"macs = '02:12:34:00:00:00,zz'", "macs is \"02:12:34:00:00:00,zz\"."},
  };
  for (const auto& c : cases) {
    TTempDir dir;
    const std::string path = dir / "production.sqlite";
    OpenRegistry(path)->Allocate(Request());
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, (std::string("UPDATE boards SET ") + c.set).c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
    const std::string said = "The registry " + path +
                             " holds a row it cannot read: table boards, row id 1 (serial ACME-000001): " + c.said;
    auto registry = OpenRegistry(path);
    for (const auto& read : std::vector<std::function<void()>>{[&] { registry->Boards(); },
                                                                [&] { registry->Find("ACME-000001"); }}) {
      try {
        read();
        ADD_FAILURE() << c.set << " was read";
      } catch (const TRegistryError& error) {
        EXPECT_EQ(said, error.what());
      }
    }
    if (std::string(c.set).rfind("serial_number", 0) == 0) {
      try {
        registry->Allocate(Request());
        ADD_FAILURE() << c.set << ": allocated after it";
      } catch (const TRegistryError& error) {
        EXPECT_EQ(said, error.what());
      }
    }
  }
}

// Another process holding the write lock once held a stopped station for the
// whole busy timeout (43 s), after which it programmed the board anyway.
TEST(Registry, AStopWhileAnotherStationHoldsTheLockGivesUpAtOnceAndTakesNothing) {
  TTempDir dir;
  const std::string path = dir / "production.sqlite";
  auto registry = OpenRegistry(path);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &other));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  ExpectAStopGivesUpAtOnce(*registry, Request());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ("ACME-000001", registry->Allocate(Request()).serial);
}

// A board stopped before its first write leaves no row, and its numbers go to the next.
TEST(Registry, AReleasedBoardLeavesNoRowAndItsSerialAndMacsGoToTheNext) {
  TTempDir dir;
  auto registry = OpenRegistry(dir / "production.sqlite");
  registry->Finish(registry->Allocate(Request()).id, {"passed", "", "", "", 0, ""});
  const TBoardRecord stopped = registry->Allocate(Request());
  EXPECT_EQ(1u, registry->Unfinished().size());
  registry->Release(stopped.id);
  EXPECT_TRUE(registry->Unfinished().empty());
  EXPECT_EQ(1u, registry->Boards().size());
  const TBoardRecord next = registry->Allocate(Request());
  EXPECT_EQ(stopped.serial, next.serial);
  EXPECT_EQ(stopped.macs, next.macs);
  EXPECT_EQ(next.id, registry->Unfinished().at(0).id);

  // Released once it was finished, it keeps its row and its MACs.
  registry->Finish(next.id, {"passed", "", "", "", 0, ""});
  registry->Release(next.id);
  EXPECT_EQ(next.macs, registry->Find(next.serial).at(0).macs);
  EXPECT_NE(next.macs, registry->Allocate(Request()).macs);
}

// MAX(serial_number)+1 once overflowed, and the next board became serial 1.
TEST(Registry, TheSerialAfterTheHighestThereIsIsRefused) {
  TTempDir dir;
  const std::string path = dir / "production.sqlite";
  auto registry = OpenRegistry(path);
  TAllocationRequest top = Request();
  top.serialStart = 1;
  registry->Allocate(top);
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE boards SET serial_number = 9223372036854775807", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  try {
    registry->Allocate(Request());
    ADD_FAILURE() << "allocated past the highest serial";
  } catch (const TRegistryError& error) {
    EXPECT_EQ("The serial range is used up: the registry " + path +
                  " has handed out serial number 9223372036854775807, the highest there is.",
              std::string(error.what()));
  }
  EXPECT_EQ(1u, registry->Boards().size());
}

// The registry names every board of the maker's: no other user reads it.
TEST(Registry, ANewRegistryAndItsJournalAreReadableByTheOwnerAndGroupOnly) {
  TTempDir dir;
  const mode_t mask = umask(0);
  const std::string path = dir / "production.sqlite";
  {
    auto registry = OpenRegistry(path);
    registry->Allocate(Request());
    umask(mask);
    for (const std::string& file : {path, path + "-wal"}) {
      struct stat info {};
      ASSERT_EQ(0, stat(file.c_str(), &info)) << file;
      EXPECT_EQ(0640u, info.st_mode & 07777) << file;
    }
  }
}
}  // namespace

// Every password below is "Secr3t" in some form: none may show, whatever
// libpq or the URL's form makes of it.
TEST(Registry, MessagesNameAServerByHostPortDatabaseAndUserAlone) {
  const struct {
    const char* where;
    const char* text;  // nullptr: refused unread
  } cases[] = {
      {"postgresql://line:Secr%33t@db.example:5432/boards", "postgresql://line@db.example:5432/boards"},
      {"postgres://line@db/boards?password=Secr3t&sslmode=require", "postgresql://line@db/boards"},
      {"postgresql://line@db/boards?%70assword=Secr3t", "postgresql://line@db/boards"},
      {"postgresql:///postgres?host=/run/pg&user=line&password=Secr3t", "postgresql://line@/postgres?host=/run/pg"},
      {"postgresql://db/boards", "postgresql://db/boards"},
      {"postgresql://line:Secr%zz3t@db/boards", nullptr},  // libpq's parser quotes it
      {"postgresql://line:Secr/3t@db/boards", nullptr},    // host "line", port "Secr"
      {"postgresql://line:Se@cr/3t@db/boards", nullptr},
      {"postgresql://line:Se@Secr3t@db/boards", nullptr},
      {"postgresql://line@db/boards?password=Secr3t&x", nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = RegistryText(c.where);
    EXPECT_EQ(c.text ? c.text : "a postgresql:// URL that does not parse", text) << c.where;
    if (c.text) continue;
    try {
      OpenRegistry(c.where);
      ADD_FAILURE() << c.where << " was opened";
    } catch (const TRegistryError& error) {
      EXPECT_STREQ("the registry URL does not parse; percent-encode the password.", error.what()) << c.where;
    }
  }
  EXPECT_EQ("jig:a@b.sqlite", RegistryText("jig:a@b.sqlite"));

  // libpq's own message quotes a value it cannot take, which here is the password too.
  const struct {
    const char* where;
    const char* said;
  } unreached[] = {
      {"postgresql://line:Secr3t@127.0.0.1:1/boards?connect_timeout=2",
       "Could not reach the registry postgresql://line@127.0.0.1:1/boards: connection to server at"},
      {"postgresql://line:Secr3t@db/boards?sslmode=Secr3t",
       "Could not reach the registry postgresql://line@db/boards: libpq's message quotes the connection string and "
       "is not shown."},
  };
  for (const auto& c : unreached) {
    try {
      OpenRegistry(c.where);
      ADD_FAILURE() << c.where << " was reached";
    } catch (const TRegistryError& error) {
      const std::string text = error.what();
      EXPECT_EQ(0u, text.find(c.said)) << text;
      EXPECT_EQ(std::string::npos, text.find("Secr3t")) << text;
    }
  }
}
