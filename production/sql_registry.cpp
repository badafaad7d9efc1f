// The registry's one schema and one allocation, over SQLite or PostgreSQL.
#include <algorithm>
#include <charconv>
#include <limits>

#include "name_uuid.h"
#include "postgres_connection.h"
#include "production_log.h"
#include "production_registry.h"
#include "sqlite_connection.h"
#include "uuid_text.h"

namespace {
constexpr const char* BoardColumns =
    "id, time, station, uuid, serial_number, serial, macs, result, image_sha256";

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
  r.serialNumber = reader.Number<int64_t>(row[4], "serial_number");
  r.serial = row[5].value_or("");
  r.macs = Split(row[6].value_or(""));
  for (const std::string& mac : r.macs)
    if (!ParseMac(mac)) reader.Refuse("macs", row[6]);
  r.result = row[7].value_or("");
  r.imageSha256 = row[8].value_or("");
  return r;
}

class TSqlRegistry : public TProductionRegistry {
 public:
  TSqlRegistry(std::unique_ptr<TSqlConnection> db, std::string place) : FDb(std::move(db)), FPlace(std::move(place)) {
    // Read first, as readers never wait for a station's allocation: a
    // registry that has its tables opens while another holds the lock.
    if (HasTables()) return;
    // Two stations starting on a new registry at once: one makes the tables.
    Exclusively({}, [&] {
      FDb->Run(std::string("CREATE TABLE IF NOT EXISTS boards (id ") + FDb->IdColumn() +
               ", time TEXT NOT NULL, station TEXT NOT NULL, uuid TEXT NOT NULL UNIQUE,"
               " serial_number BIGINT NOT NULL UNIQUE, serial TEXT NOT NULL UNIQUE, macs TEXT NOT NULL,"
               " result TEXT NOT NULL, image_sha256 TEXT)");
      FDb->Run("CREATE TABLE IF NOT EXISTS board_macs (mac BIGINT PRIMARY KEY,"
               " board_id BIGINT NOT NULL REFERENCES boards (id))");
    });
  }

  TBoardRecord Allocate(const TAllocationRequest& request) override {
    TBoardRecord board;
    Exclusively(request.stopRequested, [&] {
      board.serialNumber = std::max(request.serialStart, NextSerialNumber(request.serialStart));
      board.serial = request.serialFormat.Format(board.serialNumber);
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
      board.result = BoardInProgress;
      const auto id = FDb->Run(
          "INSERT INTO boards (time, station, uuid, serial_number, serial, macs, result)"
          " VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id",
          {board.time, board.station, board.uuid, std::to_string(board.serialNumber), board.serial,
           MacListText(board.macs), board.result});
      board.id = TRowReader(FPlace, "boards", "of serial " + board.serial).Number<int64_t>(id.front().front(), "id");
      for (const uint64_t mac : macs)
        FDb->Run("INSERT INTO board_macs (mac, board_id) VALUES (?, ?)",
                 {std::to_string(mac), std::to_string(board.id)});
    });
    return board;
  }

  void Finish(int64_t id, const std::string& result, const std::string& imageSha256) override {
    FDb->Run("UPDATE boards SET result = ?, image_sha256 = ? WHERE id = ?", {result, imageSha256, std::to_string(id)});
  }

  void Release(int64_t id) override {
    Exclusively({}, [&] {
      FDb->Run("DELETE FROM board_macs WHERE board_id = ?", {std::to_string(id)});
      FDb->Run("DELETE FROM boards WHERE id = ? AND result = ?", {std::to_string(id), BoardInProgress});
    });
  }

  std::vector<TBoardRecord> Boards() override { return Records(" ORDER BY id", {}); }
  std::vector<TBoardRecord> Unfinished() override { return Records(" WHERE result = ? ORDER BY id", {BoardInProgress}); }

  std::optional<TBoardRecord> Find(const std::string& key) override {
    const std::optional<TGUID> uuid = ParseUuidText(key);
    const std::optional<uint64_t> mac = ParseMac(key);
    const auto rows = FDb->Run(std::string("SELECT ") + BoardColumns +
                                   " FROM boards WHERE serial = ? OR uuid = ?"
                                   " OR id IN (SELECT board_id FROM board_macs WHERE mac = ?) ORDER BY id",
                               {key, uuid ? TSqlValue(CanonicalUuidText(*uuid)) : std::nullopt,
                                mac ? TSqlValue(std::to_string(*mac)) : std::nullopt});
    if (rows.empty()) return std::nullopt;
    return RecordOf(rows.front(), FPlace);
  }

 private:
  bool HasTables() {
    try {
      FDb->Run("SELECT id FROM boards LIMIT 0");
      FDb->Run("SELECT mac FROM board_macs LIMIT 0");
      return true;
    } catch (const TRegistryError&) {
      return false;  // made next, or the failure to make them says why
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
    const auto rows = FDb->Run("SELECT id, serial, uuid, serial_number FROM boards ORDER BY serial_number DESC LIMIT 1");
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
