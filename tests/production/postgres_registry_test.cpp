// The registry on a real server, the throwaway cluster with_postgres.sh starts
// (skipped without it): a stop while another station holds the allocation, and
// a connection the server ends between a board's allocation and its result.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <cstdlib>

#include "production_registry.h"
#include "stopped_allocation.h"
#include "uuid_source.h"

namespace {
std::string ServerUrl() {
  const char* url = std::getenv("ZORVANE_TEST_POSTGRES");
  return url ? url : "";
}

// A second station's own connection, for what the registry under test must live through.
struct TOtherStation {
  explicit TOtherStation(const std::string& url) : conn(PQconnectdb(url.c_str())) {}
  ~TOtherStation() { PQfinish(conn); }
  bool Run(const char* sql) {
    PGresult* result = PQexec(conn, sql);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    return ok;
  }
  PGconn* conn;
};

TAllocationRequest Request() {
  TAllocationRequest r;
  std::string failure;
  r.serialFormat = *TSerialFormat::Parse("PG-{:04}", failure);
  r.freshUuid = [] { return SystemUuid(); };
  r.station = "jig-1";
  return r;
}
}  // namespace

TEST(PostgresRegistry, AStopWhileAnotherStationHoldsTheAllocationGivesUpAtOnce) {
  const std::string url = ServerUrl();
  if (url.empty()) GTEST_SKIP() << "no ZORVANE_TEST_POSTGRES";
  auto registry = OpenRegistry(url);
  TOtherStation other(url);
  // The advisory lock every station's allocation takes.
  ASSERT_TRUE(other.Run("BEGIN") && other.Run("SELECT pg_advisory_xact_lock(7390112417)"));
  ExpectAStopGivesUpAtOnce(*registry, Request());
  const size_t before = registry->Boards().size();
  ASSERT_TRUE(other.Run("ROLLBACK"));
  registry->Allocate(Request());
  EXPECT_EQ(before + 1, registry->Boards().size());
}

// The board passed, and the station once said "not recorded" and left its row "programming".
TEST(PostgresRegistry, AConnectionTheServerEndedIsMadeAgainOnceAndTheBoardRecorded) {
  const std::string url = ServerUrl();
  if (url.empty()) GTEST_SKIP() << "no ZORVANE_TEST_POSTGRES";
  auto registry = OpenRegistry(url);
  const TBoardRecord board = registry->Allocate(Request());
  TOtherStation other(url);
  ASSERT_TRUE(other.Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                        " WHERE pid <> pg_backend_pid() AND datname = current_database()"));
  registry->Finish(board.id, {"passed", "", std::string(64, '0'), "", 0, ""});
  EXPECT_EQ("passed", registry->Find(board.serial).at(0).result);
}
