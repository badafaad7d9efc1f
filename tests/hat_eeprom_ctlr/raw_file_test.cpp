/*
 * Saves and loads images as plain bytes and checks that the file name's extension picks the
 * format. The chip holds a pattern that Init copies into the controller, so saved files and
 * reloaded images can be compared byte by byte. A file larger than the chip loads with a warning,
 * while a file that cannot be read leaves the image as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"
#include "temp_dir.h"

namespace {
// Two seeds give arrays that differ at each position: seeds 7 and 99 are 92 apart modulo 256, so a
// byte left over from the old image would show.
TEpromBuffer Pattern(size_t size, uint8_t seed) {
  TEpromBuffer bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 256 + seed);
  return bytes;
}

struct TRawFileTest : ::testing::Test {
  std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32);
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
  TTempDir dir;
  void SetUp() override {
    // Has to come before Init, which reads the chip into the image.
    chip->Memory() = Pattern(4096, 7);
    ctlr.Init();
  }
};
}  // namespace

TEST_F(TRawFileTest, ImageFileRoundTripIsRawForEepAndBinInEitherCase) {
  // One name in small and one in capital letters: the extension is matched without regard to case.
  for (const char* name : {"board.eep", "BOARD.BIN"}) {
    ctlr.SaveImageFile(dir / name);
    ASSERT_EQ("", ctlr.LastError()) << name << ": " << ctlr.LastErrorDetail();
    const std::string saved = ReadText(dir / name);
    EXPECT_EQ(*ctlr.Buffer(), TEpromBuffer(saved.begin(), saved.end())) << name;

    auto blank = TSim24Cxx::For(ec32);
    // Zeros instead of the pattern, so that a load that did nothing would fail the comparison.
    blank->Fill(0);
    THat_eeprom_ctlr target(ec32, TChipPlace{}, blank, blank->Clock());
    target.Init();
    target.LoadImageFile(dir / name);
    EXPECT_EQ("", target.LastError()) << name << ": " << target.LastErrorDetail();
    EXPECT_TRUE(target.LastWarnings().empty()) << name;
    EXPECT_EQ(*ctlr.Buffer(), *target.Buffer()) << name;
  }
  ctlr.SaveImageFile(dir / "board.hex");
  // The same call writes Intel HEX text for this extension: a record of 0x10 bytes at address
  // 0000, type 00.
  EXPECT_EQ(":10000000", ReadText(dir / "board.hex").substr(0, 9));
}

// Where the bytes go is the format's (tests/hat_format); here that a load hands on its warnings.
TEST_F(TRawFileTest, LoadedFileReplacesTheImageAndItsWarnings) {
  const TEpromBuffer file = Pattern(8192, 99);
  const std::string path = dir / "board.eep";
  WriteText(path, std::string(file.begin(), file.end()));
  ctlr.LoadRawFile(path);
  EXPECT_EQ("", ctlr.LastError()) << ctlr.LastErrorDetail();
  // 8192 bytes for a chip of 4096: the first half is taken, and the cut is a warning and not an
  // error.
  EXPECT_EQ(1u, ctlr.LastWarnings().size());
  EXPECT_EQ(TEpromBuffer(file.begin(), file.begin() + 4096), *ctlr.Buffer());
}

TEST_F(TRawFileTest, UnreadableFileFailsAndChangesNothing) {
  ctlr.LoadRawFile("/dev/zero");
  EXPECT_EQ(msg::LoadRawFile, ctlr.LastError());
  EXPECT_EQ(TFailureKind::FileError, ctlr.LastFailureKind());
  EXPECT_EQ("Could not read /dev/zero: it is a character device, not a regular file.", ctlr.LastErrorDetail());
  EXPECT_EQ(Pattern(4096, 7), *ctlr.Buffer());

  ctlr.SaveRawFile(dir / "no-such-folder/board.eep");
  EXPECT_EQ(msg::SaveRawFile, ctlr.LastError());
  EXPECT_EQ(TFailureKind::FileError, ctlr.LastFailureKind());
}
