// The facade's ways in for the command line: an image whole, raw bytes already
// read, and a probe for a chip on the jig.
#include <gtest/gtest.h>

#include <cerrno>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

namespace {
// Init is not called here, so the tests start from the facade's own image of 4,096 zeros.
struct TImageInputTest : ::testing::Test {
  std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32);
  THat_eeprom_ctlr ctlr{ec32, TChipPlace{}, chip, chip->Clock()};
};

// The smallest header that decodes: the signature, version 1, no atoms, and an eeplen of 12, its
// own length.
const std::vector<uint8_t> Header = {'R', '-', 'P', 'i', 1, 0, 0, 0, 12, 0, 0, 0};
}  // namespace

TEST_F(TImageInputTest, SetImageFillsTheRestWithFFDecodesAndRefusesTooMuch) {
  const std::shared_ptr<const TEpromBuffer> before = ctlr.Buffer();
  ctlr.SetImage(Header);
  EXPECT_EQ("", ctlr.LastError());
  TEpromBuffer expected(4096, 0xFF);
  std::copy(Header.begin(), Header.end(), expected.begin());
  EXPECT_EQ(expected, *ctlr.Buffer());
  EXPECT_EQ(TEpromBuffer(4096, 0), *before) << "a holder keeps the array it had";
  EXPECT_EQ(THeaderState::HatImage, ctlr.Decoded().headerState);

  // One byte more than the chip holds. The refusal comes before any change, so the image set above
  // is still there.
  ctlr.SetImage(std::vector<uint8_t>(4097, 0));
  EXPECT_EQ(TFailureKind::FormatError, ctlr.LastFailureKind());
  EXPECT_EQ("The image of 4,097 bytes does not fit in the 4,096 bytes of the chip chosen.", ctlr.LastErrorDetail());
  EXPECT_EQ(expected, *ctlr.Buffer());
}

// Of 5,000 bytes the first 4,096 are kept, and the warning names 0x1000 as the first address
// dropped. SetImage with no bytes blanks the image to 0xFF beforehand, which makes the untouched
// fifth byte visible in the second half.
TEST_F(TImageInputTest, RawBytesGoToAddressZeroAndWhatDoesNotFitIsAWarning) {
  ctlr.SetImage({});
  ctlr.LoadRawBytes(std::string(5000, 'x'));
  EXPECT_EQ("", ctlr.LastError());
  EXPECT_EQ(TEpromBuffer(4096, 'x'), *ctlr.Buffer());
  ASSERT_EQ(1u, ctlr.LastWarnings().size());
  EXPECT_NE(std::string::npos, ctlr.LastWarnings()[0].find("0x1000")) << ctlr.LastWarnings()[0];

  ctlr.SetImage({});
  ctlr.LoadRawBytes("R-Pi");
  EXPECT_TRUE(ctlr.LastWarnings().empty());
  EXPECT_EQ("R-Pi\xFF", std::string(ctlr.Buffer()->begin(), ctlr.Buffer()->begin() + 5));
}

TEST_F(TImageInputTest, ChipAnswersTellsAChipFromNoneAndFromADeviceThatCannotBeUsed) {
  EXPECT_TRUE(ctlr.ChipAnswers());
  EXPECT_EQ("", ctlr.LastError());
  chip->SetPresent(false);
  EXPECT_FALSE(ctlr.ChipAnswers());
  EXPECT_EQ(TFailureKind::TransferFailed, ctlr.LastFailureKind());
  chip->SetPresent(true);
  EXPECT_TRUE(ctlr.ChipAnswers());

  // The device is closed first so that the next probe has to open it again and runs into EACCES.
  // That counts as an unusable device, not as a missing chip.
  ctlr.CloseDevice();
  chip->SetOpenError(EACCES);
  EXPECT_FALSE(ctlr.ChipAnswers());
  EXPECT_EQ(TFailureKind::DeviceUnavailable, ctlr.LastFailureKind());
}
