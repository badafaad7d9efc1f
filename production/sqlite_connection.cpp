#include "sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "production_registry.h"

namespace {
// Another station's allocation takes milliseconds; this long means it hangs.
constexpr int BusyTimeoutMs = 30000;
constexpr int BusyRetryMs = 10;
// Every board's serial, MACs and UUID are the maker's, not every user's; SQLite
// gives its journal files the mode of the database.
constexpr mode_t NewRegistryMode = 0640;

// An empty file is an empty database to SQLite, which would create it 0644.
void CreateIfMissing(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewRegistryMode);
  if (fd >= 0) close(fd);  // else there already, or SQLite says why it cannot be opened
}

class TSqliteConnection : public TSqlConnection {
 public:
  TSqliteConnection(const std::string& path, bool create) : FPath(path) {
    if (create) CreateIfMissing(path);
    const int opened =
        sqlite3_open_v2(path.c_str(), &FDb, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (opened != SQLITE_OK) {
      const std::string why = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(opened);
      sqlite3_close(FDb);
      // Without create, SQLite says only that it cannot open: whether the file is there tells.
      if (!create && !std::filesystem::exists(path))
        throw TRegistryMissing("The registry " + path + " does not exist.");
      throw TRegistryError("Could not open the registry " + path + ": " + why + ".");
    }
    sqlite3_busy_handler(FDb, OnBusy, this);
    Run("PRAGMA journal_mode=WAL", {});
  }
  ~TSqliteConnection() override { sqlite3_close(FDb); }

  std::vector<TSqlRow> Run(const std::string& sql, const std::vector<TSqlValue>& params) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail();
    for (size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (params[i]) {
        sqlite3_bind_text(statement, at, params[i]->c_str(), static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement, at);
      }
    }
    std::vector<TSqlRow> rows;
    int step;
    // Outside a transaction SQLite gives up at once where waiting could
    // deadlock (two stations switching a new file to WAL together): such a
    // statement is tried again, as long as the busy handler would have waited.
    for (int waited = 0;; waited += BusyRetryMs) {
      while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        TSqlRow row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.push_back(text ? TSqlValue(text) : std::nullopt);
        }
        rows.push_back(std::move(row));
      }
      if (step != SQLITE_BUSY || !sqlite3_get_autocommit(FDb) || waited >= BusyTimeoutMs || StopAsked()) break;
      sqlite3_reset(statement);
      rows.clear();
      std::this_thread::sleep_for(std::chrono::milliseconds(BusyRetryMs));
    }
    if (step != SQLITE_DONE) {
      sqlite3_finalize(statement);
      Fail();
    }
    sqlite3_finalize(statement);
    return rows;
  }

  // IMMEDIATE takes the write lock at once: a second station waits here
  // rather than failing at its first write.
  bool BeginExclusive(const std::function<bool()>& stop) override {
    FStop = stop ? &stop : nullptr;
    try {
      Run("BEGIN IMMEDIATE", {});
    } catch (const TRegistryError&) {
      FStop = nullptr;
      if (stop && stop()) return false;
      throw;
    }
    FStop = nullptr;
    return true;
  }
  const char* IdColumn() const override { return "INTEGER PRIMARY KEY"; }

 private:
  bool StopAsked() const { return FStop && (*FStop)(); }

  // Waits for another station's lock in short steps, each looking at the stop
  // request, so that a stopped station is not held for the whole timeout.
  static int OnBusy(void* self, int count) {
    if (static_cast<TSqliteConnection*>(self)->StopAsked() || count * BusyRetryMs >= BusyTimeoutMs) return 0;
    sqlite3_sleep(BusyRetryMs);
    return 1;
  }

  [[noreturn]] void Fail() {
    throw TRegistryError("The registry " + FPath + " refused a change: " + sqlite3_errmsg(FDb) + ".");
  }

  std::string FPath;
  sqlite3* FDb = nullptr;
  const std::function<bool()>* FStop = nullptr;  // during BeginExclusive only
};
}  // namespace

std::unique_ptr<TSqlConnection> OpenSqliteConnection(const std::string& path, bool create) {
  return std::make_unique<TSqliteConnection>(path, create);
}
