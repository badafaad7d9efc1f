#include "postgres_connection.h"


#include <chrono>
#include <thread>

#include "libpq_library.h"
#include "production_registry.h"
#include "server_url.h"

namespace {
// The advisory lock every station's allocation takes: one number for the
// registry's table, so two allocations never run at once.
constexpr const char* AllocationLockKey = "7390112417";

constexpr std::chrono::milliseconds LockRetry{20};

void IgnoreNotice(void*, const char*) {}

// ? as $1, $2, …; the registry's statements hold no ? inside quotes.
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (const char c : sql) out += c == '?' ? "$" + std::to_string(++n) : std::string(1, c);
  return out;
}

std::string Trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class TPostgresConnection : public TSqlConnection {
 public:
  explicit TPostgresConnection(const std::string& url) : FRawUrl(url), FParsed(Parsed(url)), FUrl(ServerUrlText(FParsed)) {
    FConn = Libpq().connectdb(url.c_str());
    if (!FConn || Libpq().status(FConn) != CONNECTION_OK) {
      const std::string why = FConn ? Said(Libpq().errorMessage(FConn)) : "out of memory";
      Libpq().finish(FConn);
      throw TRegistryError("Could not reach the registry " + FUrl + ": " + why + ".");
    }
    // "relation already exists, skipping" and the like are no news for an operator.
    Libpq().setNoticeProcessor(FConn, IgnoreNotice, nullptr);
  }
  ~TPostgresConnection() override { Libpq().finish(FConn); }

  std::vector<TSqlRow> Run(const std::string& sql, const std::vector<TSqlValue>& params) override {
    const bool inTransaction = FInTransaction;
    if (sql == "BEGIN") FInTransaction = true;
    if (sql == "COMMIT" || sql == "ROLLBACK") FInTransaction = false;
    PGresult* result = Exec(sql, params);
    // A connection the server ended (a restart, a timeout, an administrator)
    // is made again once, and the statement sent again, unless it was part of
    // a transaction the server has rolled back with it.
    if (!Succeeded(result) && Lost(result) && !inTransaction) {
      Libpq().clear(result);
      Libpq().reset(FConn);
      result = Libpq().status(FConn) == CONNECTION_OK ? Exec(sql, params) : nullptr;
    }
    if (!Succeeded(result)) {
      const std::string why = Said(result ? Libpq().resultErrorMessage(result) : Libpq().errorMessage(FConn));
      const bool lost = Lost(result);
      Libpq().clear(result);
      if (lost) throw TRegistryError("Lost the registry " + FUrl + ": " + why + ".");
      throw TRegistryError("The registry " + FUrl + " refused a change: " + why + ".");
    }
    std::vector<TSqlRow> rows;
    for (int r = 0; r < Libpq().ntuples(result); ++r) {
      TSqlRow row;
      for (int c = 0; c < Libpq().nfields(result); ++c)
        row.push_back(Libpq().getisnull(result, r, c) ? std::nullopt : TSqlValue(Libpq().getvalue(result, r, c)));
      rows.push_back(std::move(row));
    }
    Libpq().clear(result);
    return rows;
  }

  // Held to the end of the transaction; the next station's allocation reads
  // what this one committed.
  bool BeginExclusive(const std::function<bool()>& stop) override {
    Run("BEGIN", {});
    if (!stop) {
      Run("SELECT pg_advisory_xact_lock(?)", {AllocationLockKey});
      return true;
    }
    // Tried in short steps, each looking at the stop request.
    while (Run("SELECT pg_try_advisory_xact_lock(?)", {AllocationLockKey}).front().front() != TSqlValue("t")) {
      if (stop()) {
        Run("ROLLBACK", {});
        return false;
      }
      std::this_thread::sleep_for(LockRetry);
    }
    return true;
  }
  const char* IdColumn() const override { return "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"; }

 private:
  PGresult* Exec(const std::string& sql, const std::vector<TSqlValue>& params) {
    std::vector<const char*> values;
    for (const TSqlValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    return Libpq().execParams(FConn, Numbered(sql).c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                        nullptr, 0);
  }
  // The connection went, whatever libpq's status says yet: a server shutting
  // down can end a reconnected session before the status shows it. An error
  // the client made itself (no SQLSTATE) is a lost connection too.
  bool Lost(const PGresult* result) const {
    if (!result || Libpq().status(FConn) != CONNECTION_OK) return true;
    const char* state = Libpq().resultErrorField(result, PG_DIAG_SQLSTATE);
    if (!state) return true;
    const std::string code = state;
    return code.rfind("08", 0) == 0 || code == "57P01" || code == "57P02" || code == "57P03";
  }
  static bool Succeeded(const PGresult* result) {
    const ExecStatusType status = result ? Libpq().resultStatus(result) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }

  static TServerUrl Parsed(const std::string& url) {
    Libpq();  // its own failure first: without the library no URL parses
    const std::optional<TServerUrl> parsed = ParseServerUrl(url);
    if (!parsed) throw TRegistryError(UnparsedUrlText);
    return *parsed;
  }
  std::string Said(const char* message) const { return ServerMessageText(FRawUrl, FParsed, Trimmed(message)); }

  std::string FRawUrl;
  TServerUrl FParsed;
  std::string FUrl;  // as messages name it
  PGconn* FConn = nullptr;
  bool FInTransaction = false;
};
}  // namespace

std::unique_ptr<TSqlConnection> OpenPostgresConnection(const std::string& url) {
  return std::make_unique<TPostgresConnection>(url);
}
