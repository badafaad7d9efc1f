// One board of a production run: a fresh UUID each, flashed, verified and
// recorded whatever became of it.
#include <gtest/gtest.h>

#include "atom_decoder.h"
#include "hat_image_writer.h"
#include "program_board.h"
#include "sim_24cxx.h"
#include "uuid_text.h"

namespace {
struct TRecorded : TBoardRecorder {
  TFailure Record(const TBoardRecord& board) override {
    boards.push_back(board);
    return refusal;
  }
  std::vector<TBoardRecord> boards;
  TFailure refusal;
};

TEpromBuffer HatImage() {
  THatImageWriter w(4096);
  w.Crc(TWriterCrc::Arc).Header(1);
  w.Vendor(0, THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed), 1, 1,
           "ACME", "Board");
  w.Eeplen();
  return w.Image();
}

struct TProgramBoard : testing::Test {
  std::shared_ptr<TSim24Cxx> sim = TSim24Cxx::For(ec32);
  TChipAccess chip{TChipPlace{}, sim, sim->Clock()};
  TRecorded recorder;
  const TEpromBuffer image = HatImage();
};
}  // namespace

TEST_F(TProgramBoard, EachBoardGetsItsOwnUuidOnTheChipAndInTheRecord) {
  const TBoardOutcome first = ProgramBoard(chip, image, TLayoutFamily::Classic, recorder, NoChipJob());
  ASSERT_TRUE(first.Passed()) << first.write.failure.detail;
  EXPECT_EQ(first.image, sim->Memory());
  const TDecodedImage decoded = DecodeImage(sim->Memory());
  EXPECT_TRUE(decoded.problems.empty()) << "the vendor atom's CRC follows the UUID";
  EXPECT_EQ(first.uuid, CanonicalUuidText(decoded.atoms.vendor.uuid)) << "the form the Pi shows";

  const TBoardOutcome second = ProgramBoard(chip, image, TLayoutFamily::Classic, recorder, NoChipJob());
  EXPECT_NE(first.uuid, second.uuid);
  ASSERT_EQ(2u, recorder.boards.size());
  EXPECT_EQ(first.uuid, recorder.boards[0].uuid);
  EXPECT_TRUE(recorder.boards[1].passed);
}

TEST_F(TProgramBoard, AFailedBoardIsRecordedAsFailedAndARecordThatFailsIsSaid) {
  sim->SetWriteProtect(true);
  recorder.refusal = FailureOf(TFailureKind::FileError, "Could not write the log.");
  const TBoardOutcome board = ProgramBoard(chip, image, TLayoutFamily::Classic, recorder, NoChipJob());
  EXPECT_FALSE(board.Passed());
  EXPECT_EQ(TFailureKind::VerifyMismatch, board.write.failure.kind);
  ASSERT_EQ(1u, recorder.boards.size());
  EXPECT_FALSE(recorder.boards[0].passed);
  EXPECT_EQ(TFailureKind::FileError, board.record.kind);
}

TEST_F(TProgramBoard, AnImageWithoutAVendorAtomIsRefusedBeforeAnyBoard) {
  const TEpromBuffer blank(4096, 0xFF);
  EXPECT_EQ(TFailureKind::FormatError, BoardImageFailure(blank, TLayoutFamily::Classic).kind);
  EXPECT_FALSE(BoardImageFailure(image, TLayoutFamily::Classic).Failed());
}
