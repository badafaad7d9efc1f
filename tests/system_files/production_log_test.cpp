// The production log: a header line once, then one synced line per board.
#include "production_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "temp_dir.h"
#include "text_files.h"

TEST(ProductionLog, ANewLogGetsItsHeaderThenEveryBoardALine) {
  TTempDir dir;
  const std::string path = dir / "boards.csv";
  AppendProductionLine(path, "first");
  AppendProductionLine(path, "second");
  EXPECT_EQ("time,uuid,result\nfirst\nsecond\n", ReadText(path));
}

TEST(ProductionLog, ALineHoldsTheLocalTimeWithItsOffsetTheUuidAndTheResult) {
  setenv("TZ", "CET-1", 1);
  tzset();
  const std::time_t noonUtc = 1797854400;  // 2026-12-21 12:00:00 UTC
  EXPECT_EQ("2026-12-21T13:00:00+01:00,f325ec9b-256a-49ef-800b-06e10b83ccf4,passed",
            ProductionLogLine(noonUtc, "f325ec9b-256a-49ef-800b-06e10b83ccf4", true));
  EXPECT_TRUE(std::regex_search(ProductionLogLine(noonUtc, "u", false), std::regex(",u,failed$")));
}

TEST(ProductionLog, APipeOrAMissingFolderIsRefusedWithItsPath) {
  TTempDir dir;
  const std::string pipe = dir / "pipe.csv";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  for (const std::string& path : {pipe, dir / "missing/boards.csv"}) {
    try {
      AppendProductionLine(path, "line");
      ADD_FAILURE() << path << " was accepted";
    } catch (const TFailed& error) {
      EXPECT_EQ(TFailureKind::FileError, error.failure.kind);
      EXPECT_EQ(path, error.failure.file);
      EXPECT_NE(std::string::npos, error.failure.detail.find(path)) << error.failure.detail;
    }
  }
}
