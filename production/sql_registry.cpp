// The registry's one schema and one allocation, over SQLite or PostgreSQL.
#include <algorithm>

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

TBoardRecord RecordOf(const TSqlRow& row) {
  TBoardRecord r;
  r.id = std::stoll(row[0].value_or("0"));
  r.time = row[1].value_or("");
  r.station = row[2].value_or("");
  r.uuid = row[3].value_or("");
  r.serialNumber = std::stoll(row[4].value_or("0"));
  r.serial = row[5].value_or("");
  r.macs = Split(row[6].value_or(""));
  r.result = row[7].value_or("");
  r.imageSha256 = row[8].value_or("");
  return r;
}

class TSqlRegistry : public TProductionRegistry {
 public:
  explicit TSqlRegistry(std::unique_ptr<TSqlConnection> db) : FDb(std::move(db)) {
    // Two stations starting on a new registry at once: one makes the tables.
    Exclusively([&] {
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
    Exclusively([&] {
      const TSqlValue highest = FDb->Run("SELECT MAX(serial_number) FROM boards").front().front();
      board.serialNumber = std::max<int64_t>(request.serialStart, highest ? std::stoll(*highest) + 1 : request.serialStart);
      board.serial = request.serialFormat.Format(board.serialNumber);
      std::vector<uint64_t> macs;
      if (request.macBlock && request.macsPerBoard > 0) {
        const TMacBlock& block = *request.macBlock;
        const TSqlValue last = FDb->Run("SELECT MAX(mac) FROM board_macs WHERE mac >= ? AND mac < ?",
                                        {std::to_string(block.first), std::to_string(block.first + block.size)})
                                   .front()
                                   .front();
        const uint64_t next = last ? std::stoull(*last) + 1 : block.first;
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
      board.id = std::stoll(id.front().front().value_or("0"));
      for (const uint64_t mac : macs)
        FDb->Run("INSERT INTO board_macs (mac, board_id) VALUES (?, ?)",
                 {std::to_string(mac), std::to_string(board.id)});
    });
    return board;
  }

  void Finish(int64_t id, const std::string& result, const std::string& imageSha256) override {
    FDb->Run("UPDATE boards SET result = ?, image_sha256 = ? WHERE id = ?", {result, imageSha256, std::to_string(id)});
  }

  std::vector<TBoardRecord> Boards() override {
    std::vector<TBoardRecord> boards;
    for (const TSqlRow& row : FDb->Run(std::string("SELECT ") + BoardColumns + " FROM boards ORDER BY id"))
      boards.push_back(RecordOf(row));
    return boards;
  }

  std::optional<TBoardRecord> Find(const std::string& key) override {
    const std::optional<TGUID> uuid = ParseUuidText(key);
    const std::optional<uint64_t> mac = ParseMac(key);
    const auto rows = FDb->Run(std::string("SELECT ") + BoardColumns +
                                   " FROM boards WHERE serial = ? OR uuid = ?"
                                   " OR id IN (SELECT board_id FROM board_macs WHERE mac = ?) ORDER BY id",
                               {key, uuid ? TSqlValue(CanonicalUuidText(*uuid)) : std::nullopt,
                                mac ? TSqlValue(std::to_string(*mac)) : std::nullopt});
    if (rows.empty()) return std::nullopt;
    return RecordOf(rows.front());
  }

 private:
  // steps inside a transaction no other station runs at the same time;
  // committed when they end, rolled back when they throw.
  template <typename TSteps>
  void Exclusively(TSteps steps) {
    try {
      // Inside: a lock that fails after BEGIN must not leave the transaction open.
      FDb->BeginExclusive();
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
};
}  // namespace

bool IsServerRegistry(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<TProductionRegistry> OpenRegistry(const std::string& where, TRegistryOpening opening) {
  return std::make_unique<TSqlRegistry>(IsServerRegistry(where)
                                            ? OpenPostgresConnection(where)
                                            : OpenSqliteConnection(where, opening == TRegistryOpening::CreateIfMissing));
}
