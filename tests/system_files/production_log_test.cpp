// The production log: a header line once, then one synced line per board.
#include "production_log.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <regex>

#include "temp_dir.h"
#include "text_files.h"

namespace {
// A new log's text: its header line, then these lines.
std::string Headed(const std::string& lines) { return std::string(ProductionLogHeader) + "\n" + lines; }
}  // namespace

TEST(ProductionLog, ANewLogGetsItsHeaderThenEveryBoardALine) {
  TTempDir dir;
  const std::string path = dir / "boards.csv";
  AppendProductionLine(path, "first");
  AppendProductionLine(path, "second");
  EXPECT_EQ(Headed("first\nsecond\n"), ReadText(path));
}

// Two runs starting together on a new log once both wrote the header.
TEST(ProductionLog, OnlyTheRunThatCreatesTheLogWritesTheHeader) {
  TTempDir dir;
  const std::string path = dir / "boards.csv";
  // Both objects open the path before either appends, and the second one appends first. The header
  // is still expected above "b", so it cannot wait for the creator's own Append.
  TProductionLog first(path), second(path);
  second.Append("b");
  first.Append("a");
  EXPECT_EQ(Headed("b\na\n"), ReadText(path));

  const std::string made = dir / "made.csv";
  WriteText(made, "");
  TProductionLog(made).Append("a");
  EXPECT_EQ("a\n", ReadText(made)) << "a file that was there is not this run's to head";
}

// A full disk once left half a line, and the next run glued its line onto it.
TEST(ProductionLog, AFailedWriteLeavesTheLogAsItWasAndATornLineIsEndedFirst) {
  TTempDir dir;
  const std::string path = dir / "boards.csv";
  WriteText(path, "time,uuid,result\nhalf a li");
  // The child takes the size limit and the ignored signal on itself alone; in this process they
  // would outlast the test and reach later writes.
  const pid_t child = fork();
  if (child == 0) {
    // The file size limit stands in for a full disk: the write stops short, then fails.
    signal(SIGXFSZ, SIG_IGN);
    // The file holds 26 bytes, so a limit of 30 leaves room for four. With SIGXFSZ ignored, a
    // write past it fails with an error instead of killing the child.
    const rlimit limit{30, 30};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      AppendProductionLine(path, "a line longer than the room that is left");
    } catch (const TFailed& failed) {
      // Status 0 means the expected message, 2 a TFailed with another text, 1 no failure at all.
      _exit(failed.failure.detail.find("The log is as it was before.") == std::string::npos ? 2 : 0);
    }
    _exit(1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ("time,uuid,result\nhalf a li", ReadText(path));
  AppendProductionLine(path, "next");
  EXPECT_EQ("time,uuid,result\nhalf a li\nnext\n", ReadText(path));
}

TEST(ProductionLog, AnAppendWaitsForTheLockAnotherRunHolds) {
  TTempDir dir;
  const std::string path = dir / "boards.csv";
  // Made before the lock is taken, so the file exists for the open below and its header is already
  // in place.
  TProductionLog log(path);
  const int other = open(path.c_str(), O_RDONLY);
  ASSERT_EQ(0, flock(other, LOCK_EX));
  const pid_t child = fork();
  if (child == 0) {
    AppendProductionLine(path, "waited");
    _exit(0);
  }
  // Gives the child time to reach its append, so that a line written in spite of the lock would
  // show.
  usleep(100 * 1000);
  EXPECT_EQ(Headed(""), ReadText(path)) << "written past the lock";
  // The child inherited a copy of other, which shares this lock. Closing ours alone would leave it
  // held, the child waiting on it and waitpid never returning.
  flock(other, LOCK_UN);
  close(other);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(Headed("waited\n"), ReadText(path));
}

TEST(ProductionLog, ALineHoldsTheLocalTimeWithItsOffsetAndItsFieldsQuotedWhereTheyMustBe) {
  // POSIX counts TZ offsets westward, so CET-1 is one hour ahead of UTC, without summer time: noon
  // becomes 13:00+01:00.
  setenv("TZ", "CET-1", 1);
  tzset();
  const std::time_t noonUtc = 1797854400;  // 2026-12-21 12:00:00 UTC
  EXPECT_EQ("2026-12-21T13:00:00+01:00", ProductionTimeText(noonUtc));
  // A comma, a quote or a line break calls for quoting; an empty field stays bare.
  EXPECT_EQ("a,\"02:00,02:01\",\"said \"\"no\"\"\",,\"two\nlines\"",
            CsvLine({"a", "02:00,02:01", "said \"no\"", "", "two\nlines"}));
}

TEST(ProductionLog, ALogOfTheFirstThreeColumnsIsToldApart) {
  TTempDir dir;
  WriteText(dir / "old.csv", "time,uuid,result\n2026-12-21T13:00:00+01:00,u,passed\n");
  EXPECT_TRUE(TProductionLog(dir / "old.csv").HasThreeColumns());
  EXPECT_FALSE(TProductionLog(dir / "new.csv").HasThreeColumns());
  EXPECT_FALSE(TProductionLog(dir / "new.csv").HasThreeColumns()) << "made with every column";
  EXPECT_EQ(std::string(ProductionLogHeader) + "\n", ReadText(dir / "new.csv"));
}

// Run as root on a jig, a log linked to /etc/passwd once took a line there.
TEST(ProductionLog, APipeAMissingFolderOrASymbolicLinkIsRefusedWithItsPath) {
  TTempDir dir;
  const std::string pipe = dir / "pipe.csv", victim = dir / "passwd", linked = dir / "linked.csv",
                    dangling = dir / "dangling.csv";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  WriteText(victim, "root:x:0:0:root:/root:/bin/bash\n");
  ASSERT_EQ(0, symlink(victim.c_str(), linked.c_str()));
  // Its target does not exist: an open that followed the link and created files would make
  // new.csv, which the last check rules out.
  ASSERT_EQ(0, symlink((dir / "new.csv").c_str(), dangling.c_str()));
  for (const std::string& path : {pipe, dir / "missing/boards.csv", linked, dangling}) {
    try {
      AppendProductionLine(path, "line");
      ADD_FAILURE() << path << " was accepted";
    } catch (const TFailed& error) {
      EXPECT_EQ(TFailureKind::FileError, error.failure.kind);
      EXPECT_EQ(path, error.failure.file);
      EXPECT_NE(std::string::npos, error.failure.detail.find(path)) << error.failure.detail;
    }
  }
  EXPECT_EQ("root:x:0:0:root:/root:/bin/bash\n", ReadText(victim));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.csv"));
}

TEST(ProductionLog, ANewLogIsReadableByItsOwnerAndGroupOnly) {
  TTempDir dir;
  // With no mask, the mode bits asked for at creation arrive as they are; a mask of 027 would turn
  // 0666 into 0640 and hide the difference.
  const mode_t mask = umask(0);
  const std::string path = dir / "boards.csv";
  AppendProductionLine(path, "line");
  // Restored before the assertions, since a failed ASSERT leaves the test early.
  umask(mask);
  struct stat info {};
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 07777);
}
