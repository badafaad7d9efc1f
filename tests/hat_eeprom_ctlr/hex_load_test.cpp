/*
 * Loads Intel HEX files through the controller and checks the image, the error and the warnings
 * that result. Each test starts from a simulated 24C32 filled with 0xAA, which Init reads into the
 * image, so that a byte changed by a load stands out. After a refused load the image must equal
 * the plain fill; after an accepted one it must equal the fill with a few listed addresses
 * replaced.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "temp_dir.h"
#include "sim_24cxx.h"

namespace {
constexpr uint8_t Fill = 0xAA;
// The checksum brings the sum of the record's bytes to 0 modulo 256: 02 + 00 + 00 + 00 + 01 + 02 =
// 05, and 0x100 - 0x05 = 0xFB. The same record ending in FC is therefore a bad one.
const char* const GoodLine = ":020000000102FB\n";  // 01 02 at 0x0000

struct THexLoadTest : ::testing::Test {
  // Members are built in the order they are declared, so the chip has to come before the
  // controller that takes it, and dir before path.
  std::shared_ptr<TSim24Cxx> chip = [] {
    auto sim = TSim24Cxx::For(ec32);
    sim->Fill(Fill);
    return sim;
  }();
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  void SetUp() override { ctlr.Init(); }
  TTempDir dir;
  const std::string path = dir / "board.hex";

  void Load(const std::string& text) {
    WriteText(path, text);
    ctlr.LoadHexFile(path);
  }
  TEpromBuffer Expected(const std::map<uint32_t, uint8_t>& changes) const {
    TEpromBuffer image(4096, Fill);
    for (const auto& [address, value] : changes) image[address] = value;
    return image;
  }
};
}  // namespace

// The records' rules are the format's (tests/hat_format); here how the facade takes a refusal.
TEST_F(THexLoadTest, BadRecordFailsTheWholeLoadAndNamesFileAndLine) {
  Load(std::string(GoodLine) + ":020000000102FC\n" + GoodLine);
  EXPECT_EQ(msg::LoadHexFile, ctlr.LastError());
  EXPECT_EQ(TFailureKind::FormatError, ctlr.LastFailureKind());
  EXPECT_EQ(0u, ctlr.LastErrorDetail().rfind(path + ": line 2: checksum mismatch", 0)) << ctlr.LastErrorDetail();
  EXPECT_TRUE(ctlr.LastWarnings().empty());
  EXPECT_EQ(Expected({}), *ctlr.Buffer());
}

TEST_F(THexLoadTest, WritesIntoTheCurrentImageAndClearsAnEarlierErrorAndWarnings) {
  ctlr.LoadHexFile(dir / "missing.hex");
  ASSERT_EQ(msg::LoadHexFile, ctlr.LastError());
  // A second owner of the array, not a copy. The load writes into that same array, so the new
  // bytes show up through this pointer.
  const std::shared_ptr<const TEpromBuffer> held = ctlr.Buffer();
  Load(GoodLine);  // no end record: a warning
  EXPECT_EQ("", ctlr.LastError());
  EXPECT_EQ("", ctlr.LastErrorDetail());
  EXPECT_EQ(1u, ctlr.LastWarnings().size());
  EXPECT_EQ(held, ctlr.Buffer());
  EXPECT_EQ(Expected({{0, 1}, {1, 2}}), *held);
  ctlr.ReadEeprom();
  EXPECT_TRUE(ctlr.LastWarnings().empty());
}

// Files that are no regular file, or too large for one; what is in a file is the format's.
TEST_F(THexLoadTest, RefusesWhatIsNoImageFile) {
  const std::string fifo = dir / "pipe.hex";
  const std::string oversize = dir / "huge.hex";
  // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a load
  // that simply read its file would hang on the first two cases.
  struct TCase {
    const char* name;
    std::function<std::string()> make;  // the file to load
    const char* cause;                  // in the error detail
  } cases[] = {
      {"named pipe",
       [&] {
         if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo";
         return fifo;
       },
       "it is a named pipe (FIFO), not a regular file"},
      {"device", [] { return std::string("/dev/zero"); },
       "it is a character device, not a regular file"},
      {"file over 16 MiB",
       [&] {
         WriteText(oversize, GoodLine);
         // Lengthens the file without writing its data: 16 << 20 is 16,777,216, and one byte more
         // is just over the limit.
         if (truncate(oversize.c_str(), (16 << 20) + 1) != 0) ADD_FAILURE() << "truncate";
         return oversize;
       },
       "the file holds 16,777,217 bytes, more than the 16,777,216 bytes (16 MiB) any image file needs"},
  };
  for (const TCase& c : cases) {
    // Gives each case a fresh image, so that a change made in one case cannot be blamed on the
    // next.
    chip->Fill(Fill);
    ctlr.ReadEeprom();
    const std::string file = c.make();
    ctlr.LoadHexFile(file);
    EXPECT_EQ(msg::LoadHexFile, ctlr.LastError()) << c.name;
    EXPECT_EQ(TFailureKind::FileError, ctlr.LastFailureKind()) << c.name;
    EXPECT_EQ("Could not read " + file + ": " + c.cause + ".", ctlr.LastErrorDetail()) << c.name;
    EXPECT_TRUE(ctlr.LastWarnings().empty()) << c.name;
    EXPECT_EQ(Expected({}), *ctlr.Buffer()) << c.name;
  }
}

TEST_F(THexLoadTest, UnreadableFileNamesPathAndCause) {
  struct TCase {
    std::string path;
    const char* cause;
  } cases[] = {
      {dir / "missing.hex", "No such file or directory"},
      {dir.Path().string(), "Is a directory"},
  };
  for (const TCase& c : cases) {
    ctlr.LoadHexFile(c.path);
    EXPECT_EQ(msg::LoadHexFile, ctlr.LastError());
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(c.path)) << ctlr.LastErrorDetail();
    EXPECT_NE(std::string::npos, ctlr.LastErrorDetail().find(c.cause)) << ctlr.LastErrorDetail();
    EXPECT_EQ(Expected({}), *ctlr.Buffer());
  }
}
