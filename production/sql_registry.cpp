// The registry's one schema and one allocation, over SQLite or PostgreSQL.
#include <algorithm>
#include <charconv>
#include <limits>

#include "name_uuid.h"
#include "postgres_connection.h"
#include "production_log.h"
#include "production_registry.h"
#include "registry_csv.h"
#include "sqlite_connection.h"
#include "uuid_text.h"

namespace {
constexpr const char* BoardColumns =
    "id, time, station, uuid, serial_number, serial, macs, result, image_sha256, operator, device, address, reason,"
    " readback_sha256, seconds, note";

// The tables of each schema; @TABLE, @ID and @BOARDS stand for the table's
// name, the database's own id column and the boards' table.
constexpr const char* BoardsV1 =
    "CREATE TABLE IF NOT EXISTS @TABLE (id @ID, time TEXT NOT NULL, station TEXT NOT NULL, uuid TEXT NOT NULL UNIQUE,"
    " serial_number BIGINT NOT NULL UNIQUE, serial TEXT NOT NULL UNIQUE, macs TEXT NOT NULL,"
    " result TEXT NOT NULL, image_sha256 TEXT)";
// A serial scanned has no number, and one that only failed boards had is given
// again: neither serial nor UUID is unique by itself any more.
constexpr const char* BoardsV2 =
    "CREATE TABLE @TABLE (id @ID, time TEXT NOT NULL, station TEXT NOT NULL, operator TEXT NOT NULL DEFAULT '',"
    " device TEXT NOT NULL DEFAULT '', address INTEGER NOT NULL DEFAULT 0, uuid TEXT NOT NULL,"
    " serial_number BIGINT UNIQUE, serial TEXT NOT NULL, macs TEXT NOT NULL, result TEXT NOT NULL,"
    " reason TEXT NOT NULL DEFAULT '', image_sha256 TEXT, readback_sha256 TEXT NOT NULL DEFAULT '',"
    " seconds DOUBLE PRECISION NOT NULL DEFAULT 0, note TEXT NOT NULL DEFAULT '')";
constexpr const char* BoardMacs =
    "CREATE TABLE IF NOT EXISTS @TABLE (mac BIGINT PRIMARY KEY, board_id BIGINT NOT NULL REFERENCES @BOARDS (id))";

std::string Replaced(std::string sql, const std::string& word, const std::string& by) {
  for (size_t at = sql.find(word); at != std::string::npos; at = sql.find(word, at + by.size()))
    sql.replace(at, word.size(), by);
  return sql;
}

// Undoes MacListText: empty text gives no items, not one empty item.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> items;
  for (size_t at = 0; at < text.size();) {
    const size_t comma = std::min(text.find(',', at), text.size());
    items.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return items;
}

template <typename TNumber>
std::optional<TNumber> NumberOf(const TSqlValue& value) {
  if (!value) return std::nullopt;
  TNumber number{};
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// A value read back that is not what the schema holds: a file edited by hand,
// or a disk that lost bytes. Named so that the row can be found and mended.
class TRowReader {
 public:
  TRowReader(const std::string& place, const char* table, std::string row)
      : FPlace(place), FTable(table), FRow(std::move(row)) {}

  template <typename TNumber>
  TNumber Number(const TSqlValue& value, const char* column) const {
    const std::optional<TNumber> number = NumberOf<TNumber>(value);
    if (!number) Refuse(column, value);
    return *number;
  }
  [[noreturn]] void Refuse(const char* column, const TSqlValue& value) const {
    throw TRegistryError("The registry " + FPlace + " holds a row it cannot read: table " + FTable + ", row " +
                         FRow + ": " + column + " is " + (value ? "\"" + *value + "\"" : std::string("NULL")) + ".");
  }

 private:
  const std::string& FPlace;
  const char* FTable;
  std::string FRow;
};

// "id 3 (serial ACME-000003)", or with its UUID when the serial is empty.
std::string BoardRowName(const TSqlValue& id, const TSqlValue& serial, const TSqlValue& uuid) {
  const bool bySerial = serial && !serial->empty();
  return "id " + id.value_or("NULL") + " (" + (bySerial ? "serial " + *serial : "UUID " + uuid.value_or("NULL")) + ")";
}

TBoardRecord RecordOf(const TSqlRow& row, const std::string& place) {
  const TRowReader reader(place, "boards", BoardRowName(row[0], row[5], row[3]));
  TBoardRecord r;
  r.id = reader.Number<int64_t>(row[0], "id");
  r.time = row[1].value_or("");
  r.station = row[2].value_or("");
  r.uuid = row[3].value_or("");
  if (!ParseUuidText(r.uuid)) reader.Refuse("uuid", row[3]);
  if (row[4]) r.serialNumber = reader.Number<int64_t>(row[4], "serial_number");
  r.serial = row[5].value_or("");
  r.macs = Split(row[6].value_or(""));
  for (const std::string& mac : r.macs)
    if (!ParseMac(mac)) reader.Refuse("macs", row[6]);
  r.result = row[7].value_or("");
  r.imageSha256 = row[8].value_or("");
  r.operatorName = row[9].value_or("");
  r.device = row[10].value_or("");
  r.address = reader.Number<int>(row[11], "address");
  r.reason = row[12].value_or("");
  r.readBackSha256 = row[13].value_or("");
  r.seconds = reader.Number<double>(row[14], "seconds");
  r.note = row[15].value_or("");
  return r;
}

class TSqlRegistry : public TProductionRegistry {
 public:
  TSqlRegistry(std::unique_ptr<TSqlConnection> db, std::string place) : FDb(std::move(db)), FPlace(std::move(place)) {
    // Read first, as readers never wait for a station's allocation: a
    // registry of this schema opens while another holds the lock.
    if (IsCurrent()) return;
    // Two stations starting on a registry at once: one makes or migrates the tables.
    Exclusively({}, [&] { BringSchemaUp(); });
  }

  TBoardRecord Allocate(const TAllocationRequest& request) override {
    TBoardRecord board;
    Exclusively(request.stopRequested, [&] {
      if (request.scannedSerial) {
        board.serial = *request.scannedSerial;
        RefuseTakenSerial(board.serial);
      } else {
        board.serialNumber = std::max(request.serialStart, NextSerialNumber(request.serialStart));
        board.serial = request.serialFormat.Format(*board.serialNumber);
        // A counted serial is never given twice, whatever became of its board.
        if (!FDb->Run("SELECT id FROM boards WHERE serial = ?", {board.serial}).empty())
          throw TRegistryError("The serial " + board.serial + " is given already in the registry " + FPlace +
                               ": the serial format makes serials given before.");
      }
      std::vector<uint64_t> macs;
      if (request.macBlock && request.macsPerBoard > 0) {
        const TMacBlock& block = *request.macBlock;
        const uint64_t next = NextMac(block);
        if (next + request.macsPerBoard > block.first + block.size)
          throw TRegistryError("The MAC block " + block.Text() + " is used up: " +
                               std::to_string(next - block.first) + " of its " + std::to_string(block.size) +
                               " addresses are taken.");
        for (unsigned i = 0; i < request.macsPerBoard; ++i) {
          macs.push_back(next + i);
          board.macs.push_back(MacText(next + i));
        }
      }
      board.uuid = CanonicalUuidText(request.uuidNamespace ? NameUuid(*request.uuidNamespace, board.serial)
                                                           : request.freshUuid());
      board.time = ProductionTimeText(request.when);
      board.station = request.station;
      board.operatorName = request.operatorName;
      board.device = request.device;
      board.address = request.address;
      board.result = BoardInProgress;
      const auto id = FDb->Run(
          "INSERT INTO boards (time, station, operator, device, address, uuid, serial_number, serial, macs, result)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
          {board.time, board.station, board.operatorName, board.device, std::to_string(board.address), board.uuid,
           board.serialNumber ? TSqlValue(std::to_string(*board.serialNumber)) : std::nullopt, board.serial,
           MacListText(board.macs), board.result});
      board.id = TRowReader(FPlace, "boards", "of serial " + board.serial).Number<int64_t>(id.front().front(), "id");
      for (const uint64_t mac : macs)
        FDb->Run("INSERT INTO board_macs (mac, board_id) VALUES (?, ?)",
                 {std::to_string(mac), std::to_string(board.id)});
    });
    return board;
  }

  void Finish(int64_t id, const TBoardFinish& f) override {
    FDb->Run(
        "UPDATE boards SET result = ?, reason = ?, image_sha256 = ?, readback_sha256 = ?, seconds = ?, note = ?"
        " WHERE id = ?",
        {f.result, f.reason, f.imageSha256, f.readBackSha256, SecondsText(f.seconds), f.note, std::to_string(id)});
  }

  void Release(int64_t id) override {
    Exclusively({}, [&] {
      // A board finished meanwhile keeps its MACs with its row: the next
      // allocation counts on from the highest MAC held.
      FDb->Run("DELETE FROM board_macs WHERE board_id IN (SELECT id FROM boards WHERE id = ? AND result = ?)",
               {std::to_string(id), BoardInProgress});
      FDb->Run("DELETE FROM boards WHERE id = ? AND result = ?", {std::to_string(id), BoardInProgress});
    });
  }

  std::vector<TBoardRecord> Boards() override { return Records(" ORDER BY id", {}); }
  std::vector<TBoardRecord> Unfinished() override { return Records(" WHERE result = ? ORDER BY id", {BoardInProgress}); }

  std::vector<TBoardRecord> Find(const std::string& key) override {
    const std::optional<TGUID> uuid = ParseUuidText(key);
    const std::optional<uint64_t> mac = ParseMac(key);
    return Records(" WHERE serial = ? OR uuid = ? OR id IN (SELECT board_id FROM board_macs WHERE mac = ?) ORDER BY id",
                   {key, uuid ? TSqlValue(CanonicalUuidText(*uuid)) : std::nullopt,
                    mac ? TSqlValue(std::to_string(*mac)) : std::nullopt});
  }

 private:
  // A registry without a version is of the first schema (made so when new),
  // and is brought to this one in the transaction that reads its version.
  void BringSchemaUp() {
    FDb->Run("CREATE TABLE IF NOT EXISTS registry_schema (version INTEGER NOT NULL)");
    const auto rows = FDb->Run("SELECT version FROM registry_schema");
    const int version =
        rows.empty() ? 1 : TRowReader(FPlace, "registry_schema", "1").Number<int>(rows.front().front(), "version");
    if (version > RegistrySchemaVersion)
      throw TRegistryError("The registry " + FPlace + " is of schema " + std::to_string(version) +
                           ", newer than this Zorvane's " + std::to_string(RegistrySchemaVersion) +
                           ": update Zorvane on this station.");
    if (version == RegistrySchemaVersion) return;
    FDb->Run(Table(BoardsV1, "boards"));
    FDb->Run(Replaced(Table(BoardMacs, "board_macs"), "@BOARDS", "boards"));
    // Rebuilt beside the old tables and renamed over them; the new rows get
    // new ids, in the old order, and each MAC follows its board by its UUID,
    // which the first schema held once.
    FDb->Run(Table(BoardsV2, "boards_v2"));
    FDb->Run(Replaced(Table(BoardMacs, "board_macs_v2"), "@BOARDS", "boards_v2"));
    FDb->Run("INSERT INTO boards_v2 (time, station, uuid, serial_number, serial, macs, result, image_sha256)"
             " SELECT time, station, uuid, serial_number, serial, macs, result, image_sha256 FROM boards ORDER BY id");
    FDb->Run("INSERT INTO board_macs_v2 (mac, board_id) SELECT m.mac, n.id FROM board_macs m"
             " JOIN boards o ON o.id = m.board_id JOIN boards_v2 n ON n.uuid = o.uuid");
    FDb->Run("DROP TABLE board_macs");
    FDb->Run("DROP TABLE boards");
    FDb->Run("ALTER TABLE boards_v2 RENAME TO boards");
    FDb->Run("ALTER TABLE board_macs_v2 RENAME TO board_macs");
    // Unique no more, but still how a board is found: as fast at a million rows as at ten.
    FDb->Run("CREATE INDEX boards_serial_index ON boards (serial)");
    FDb->Run("CREATE INDEX boards_uuid_index ON boards (uuid)");
    FDb->Run("DELETE FROM registry_schema");
    FDb->Run("INSERT INTO registry_schema (version) VALUES (?)", {std::to_string(RegistrySchemaVersion)});
  }

  std::string Table(const char* sql, const char* name) const {
    return Replaced(Replaced(sql, "@TABLE", name), "@ID", FDb->IdColumn());
  }

  // A scanned serial a passed board has, or one being programmed, is not given again.
  void RefuseTakenSerial(const std::string& serial) {
    const auto rows = FDb->Run("SELECT result FROM boards WHERE serial = ? AND result <> ?", {serial, BoardFailed});
    if (!rows.empty())
      throw TSerialTaken("The serial " + serial + " is taken: a board " +
                           (rows.front().front().value_or("") == BoardInProgress ? "being programmed" : "that passed") +
                           " has it in the registry " + FPlace + ".");
  }

  bool IsCurrent() {
    try {
      const auto rows = FDb->Run("SELECT version FROM registry_schema");
      return !rows.empty() && rows.front().front() == std::to_string(RegistrySchemaVersion);
    } catch (const TRegistryError&) {
      return false;  // made or migrated next, or the failure to do so says why
    }
  }

  std::vector<TBoardRecord> Records(const char* where, const std::vector<TSqlValue>& params) {
    std::vector<TBoardRecord> boards;
    for (const TSqlRow& row : FDb->Run(std::string("SELECT ") + BoardColumns + " FROM boards" + where, params))
      boards.push_back(RecordOf(row, FPlace));
    return boards;
  }

  // The highest row's number and one; the highest of all when a number is not
  // one (SQLite sorts a text after every number), so that it is named.
  int64_t NextSerialNumber(int64_t start) {
    const auto rows = FDb->Run("SELECT id, serial, uuid, serial_number FROM boards WHERE serial_number IS NOT NULL"
                               " ORDER BY serial_number DESC LIMIT 1");
    if (rows.empty()) return start;
    const TSqlRow& row = rows.front();
    const int64_t highest = TRowReader(FPlace, "boards", BoardRowName(row[0], row[1], row[2]))
                                .Number<int64_t>(row[3], "serial_number");
    if (highest == std::numeric_limits<int64_t>::max())
      throw TRegistryError("The serial range is used up: the registry " + FPlace + " has handed out serial number " +
                           std::to_string(highest) + ", the highest there is.");
    return highest + 1;
  }

  uint64_t NextMac(const TMacBlock& block) {
    const auto rows = FDb->Run("SELECT board_id, mac FROM board_macs WHERE mac >= ? AND mac < ? ORDER BY mac DESC LIMIT 1",
                               {std::to_string(block.first), std::to_string(block.first + block.size)});
    if (rows.empty()) return block.first;
    const TSqlRow& row = rows.front();
    return TRowReader(FPlace, "board_macs", "of board id " + row[0].value_or("NULL")).Number<uint64_t>(row[1], "mac") + 1;
  }

  // steps inside a transaction no other station runs at the same time;
  // committed when they end, rolled back when they throw. stop: as BeginExclusive's.
  template <typename TSteps>
  void Exclusively(const std::function<bool()>& stop, TSteps steps) {
    try {
      // Inside: a lock that fails after BEGIN must not leave the transaction open.
      if (!FDb->BeginExclusive(stop))
        throw TRegistryStopped("Stopped while another station held the registry " + FPlace + "; nothing was taken.");
      steps();
      FDb->Run("COMMIT");
    } catch (...) {
      try {
        FDb->Run("ROLLBACK");
      } catch (const TRegistryError&) {
        // The first failure is the one to report; a lost connection rolls back by itself.
      }
      throw;
    }
  }

  std::unique_ptr<TSqlConnection> FDb;
  std::string FPlace;  // as messages name it
};
}  // namespace

bool IsServerRegistry(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<TProductionRegistry> OpenRegistry(const std::string& where, TRegistryOpening opening) {
  return std::make_unique<TSqlRegistry>(
      IsServerRegistry(where) ? OpenPostgresConnection(where)
                              : OpenSqliteConnection(where, opening == TRegistryOpening::CreateIfMissing),
      RegistryText(where));
}
