/*
 * Saves the controller's image as an Intel HEX file and checks what happens to the target in the
 * file system. Each fixture test gets its own temporary folder and a controller whose image was
 * read from a patterned chip. A save has to keep the mode, the owner and any symbolic link of an
 * existing target, and a failed save has to leave the old file alone. Listing the folder
 * afterwards shows whether a temporary file was left behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "temp_dir.h"
#include "sim_24cxx.h"

namespace fs = std::filesystem;

namespace {
// A controller whose image holds a pattern that differs on every byte of a 256-byte run.
struct TPatternedCtlr {
  explicit TPatternedCtlr(TEpromCapacity capacity, uint8_t seed = 0) : chip(TSim24Cxx::For(capacity)) {
    // 131 is odd, so i * 131 takes 256 different values modulo 256 within a run, and i / 256
    // shifts the next run by one: with seed 0, byte 0 is 0, byte 1 is 131 and byte 256 is 1. Data
    // saved at a wrong offset would therefore differ.
    for (size_t i = 0; i < chip->Memory().size(); ++i) chip->Memory()[i] = static_cast<uint8_t>(i * 131 + i / 256 + seed);
    ctlr = std::make_unique<THat_eeprom_ctlr>(capacity, TChipPlace{}, chip, chip->Clock());
    ctlr->Init();
  }
  std::shared_ptr<TSim24Cxx> chip;
  std::unique_ptr<THat_eeprom_ctlr> ctlr;
};

// Permission bits of the file a path leads to, links followed; 0 if stat fails, which no test here
// expects as a mode.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::vector<std::string> Names(const TTempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted to compare with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

struct THexSaveTest : ::testing::Test {
  TTempDir dir;
  TPatternedCtlr source{ec32};
  // Bound to the object that source owns, so source has to be declared first.
  THat_eeprom_ctlr& ctlr = *source.ctlr;
  const std::string path = dir / "board.hex";

  // Expects the save to fail with a detail that holds both the target path as it was given and the
  // cause.
  void ExpectFailure(const std::string& target, const char* cause) {
    ctlr.SaveHexFile(target);
    EXPECT_EQ(msg::SaveHexFile, ctlr.LastError()) << target;
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(target)) << ctlr.LastErrorDetail();
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(cause)) << ctlr.LastErrorDetail();
  }
};
}  // namespace

// The text is the format's (tests/hat_format); here that a saved file loads back.
TEST(HexSave, SavedFileLoadsBackIntoAnotherController) {
  TTempDir dir;
  TPatternedCtlr source(ec64);
  source.ctlr->SaveHexFile(dir / "image.hex");
  ASSERT_EQ("", source.ctlr->LastError()) << source.ctlr->LastErrorDetail();

  auto blank = TSim24Cxx::For(ec64);
  // Zeros differ from the pattern, so the images can only match if the load brought the data over.
  blank->Fill(0);
  THat_eeprom_ctlr target(ec64, TChipPlace{}, blank, blank->Clock());
  target.Init();
  target.LoadHexFile(dir / "image.hex");
  EXPECT_EQ("", target.LastError()) << target.LastErrorDetail();
  EXPECT_TRUE(target.LastWarnings().empty());
  EXPECT_EQ(*source.ctlr->Buffer(), *target.Buffer());
}

TEST_F(THexSaveTest, MissingFolderOrFolderTargetFails) {
  ExpectFailure(dir / "no-such-folder/board.hex", "No such file or directory");
  ExpectFailure(dir.Path().string(), "Is a directory");
  EXPECT_TRUE(fs::is_directory(dir.Path()));
  EXPECT_TRUE(Names(dir).empty());
}

TEST_F(THexSaveTest, FullDiskLeavesTheOldFileAndNoTemporaryBehind) {
  WriteText(path, "old contents\n");
  // Output still buffered at the fork would exist in both processes and could be printed twice.
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Past 1000 bytes every write fails with EFBIG, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    ctlr.SaveHexFile(path);
    const std::string& detail = ctlr.LastErrorDetail();
    // A failed expectation in the child would not reach the parent's test result, so the outcome
    // travels in the exit code.
    const bool reported = ctlr.LastError() == msg::SaveHexFile && detail.find(path) != std::string::npos &&
                          detail.find("File too large") != std::string::npos;
    // Leaves at once, without exit handlers and without returning into the test runner, which goes
    // on in the parent.
    _exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "no \"File too large\" failure naming the path";
  EXPECT_EQ("old contents\n", ReadText(path));
  EXPECT_EQ(std::vector<std::string>{"board.hex"}, Names(dir));
}

TEST_F(THexSaveTest, ExistingFileKeepsItsPermissionsNewOneFollowsTheUmask) {
  WriteText(path, "old\n");
  // An unusual mode, so that it is unlikely to result from the umask instead of from the old file.
  chmod(path.c_str(), 0604);
  ctlr.SaveHexFile(path);
  ASSERT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  EXPECT_EQ(0604u, ModeOf(path));
  // 10 is the length (16 data bytes), 0000 the address and 00 the record type: the old text has
  // been replaced by a data record.
  EXPECT_EQ(":10000000", ReadText(path).substr(0, 9));

  // A new file gets 0666 without the umask bits: 0666 & ~027 = 0640. The umask belongs to the
  // whole process, so it is put back right after the save.
  const mode_t old = umask(027);
  ctlr.SaveHexFile(dir / "new.hex");
  umask(old);
  ASSERT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  EXPECT_EQ(0640u, ModeOf(dir / "new.hex"));
  EXPECT_EQ((std::vector<std::string>{"board.hex", "new.hex"}), Names(dir));
}

TEST_F(THexSaveTest, RootKeepsTheOwnerOfAnExistingFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  WriteText(path, "old\n");
  ASSERT_EQ(0, chown(path.c_str(), 4321, 4322));
  ctlr.SaveHexFile(path);
  ASSERT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  struct stat info;
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(4321u, info.st_uid);
  EXPECT_EQ(4322u, info.st_gid);
}

TEST_F(THexSaveTest, SymbolicLinkIsFollowedAndStays) {
  TTempDir other;
  const std::string elsewhere = other / "real.hex";
  WriteText(dir / "real.hex", "old\n");
  WriteText(elsewhere, "old\n");
  // A relative target counts from the link's own folder, not from the working directory. The
  // second link leads into another folder, and the third to a file that the save has to create.
  struct TCase {
    std::string link;
    std::string target;  // as stored in the link
    std::string file;    // what the link reaches
  } cases[] = {
      {dir / "relative.hex", "real.hex", dir / "real.hex"},
      {dir / "absolute.hex", elsewhere, elsewhere},
      {dir / "dangling.hex", "created.hex", dir / "created.hex"},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(0, symlink(c.target.c_str(), c.link.c_str()));
    ctlr.SaveHexFile(c.link);
    ASSERT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
    // Renaming a new file onto the link itself would replace the link, so the test checks that it
    // is still a link with the same stored target and that the data arrived behind it.
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
    EXPECT_EQ(c.target, fs::read_symlink(c.link).string());
    EXPECT_EQ(":10000000", ReadText(c.file).substr(0, 9)) << c.file;
  }
}

TEST_F(THexSaveTest, PipeOrDeviceTargetIsRefusedAndLeftAlone) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  ASSERT_EQ(0, symlink(fifo.c_str(), (dir / "to-pipe.hex").c_str()));
  struct TCase {
    std::string target;
    const char* cause;
  } cases[] = {
      {fifo, "it is a named pipe (FIFO), not a regular file"},
      {dir / "to-pipe.hex", "it is a named pipe (FIFO), not a regular file"},
      {"/dev/null", "it is a character device, not a regular file"},
  };
  for (const TCase& c : cases) {
    ExpectFailure(c.target, c.cause);
    EXPECT_EQ(TFailureKind::FileError, ctlr.LastFailureKind());
  }
  // A save that put a new file in place of its target would turn the pipe or the device into a
  // plain file.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ((std::vector<std::string>{"pipe", "to-pipe.hex"}), Names(dir));
}
