// One board of a production run: its own data from the recorder, flashed with
// the WP line driven only around the flash and its verify, and recorded
// whatever became of it.
#include <gtest/gtest.h>

#include "atom_decoder.h"
#include "hat_image_writer.h"
#include "program_board.h"
#include "recording_gpio_lines.h"
#include "recording_job.h"
#include "sim_24cxx.h"
#include "uuid_text.h"

namespace {
// Hands out serials and UUIDs from a counter, and keeps what it is told.
struct TRecorded : TBoardRecorder {
  // An empty TFailure means success. A preset refusal returns before the counter moves, so a
  // refused board uses up no number and its data stays unfilled. The UUID text leaves room for one
  // digit, so one recorder can serve boards 1 to 9; a tenth would make the text too long to be a
  // UUID, and the parse result is dereferenced unchecked.
  TFailure Allocate(TBoardData& board, const std::function<bool()>&) override {
    if (allocationRefusal.Failed()) return allocationRefusal;
    ++next;
    board.serial = "S" + std::to_string(next);
    board.uuid = *ParseUuidText("00000000-0000-4000-8000-00000000000" + std::to_string(next));
    board.when = 1700000000;
    return {};
  }
  // The outcome is kept even when refusal is set, so a test can look at both the record and its
  // failure. The line is sampled during the call because once ProgramBoard has returned, the order
  // of release and record can no longer be seen.
  TFailure Record(const TBoardOutcome& board) override {
    boards.push_back(board);
    lineHeldWhenRecorded = lines && lines->Held();
    return refusal;
  }
  TFailure Release() override {
    ++released;
    return {};
  }
  int next = 0, released = 0;
  std::vector<TBoardOutcome> boards;
  TFailure refusal, allocationRefusal;
  // Stays null until WireWriteProtect sets it; Record then notes the line as not held.
  const TRecordingGpioLines* lines = nullptr;
  bool lineHeldWhenRecorded = false;
};

struct TProgramBoard : testing::Test {
  // Declared before chip, which is built from it and its clock; members are initialised in this
  // order.
  std::shared_ptr<TSim24Cxx> sim = TSim24Cxx::For(ec32);
  TChipAccess chip{TChipPlace{}, sim, sim->Clock()};
  TRecorded recorder;
  const TEpromBuffer image = THatImageWriter::VendorOnlyHat();
  std::shared_ptr<TRecordingGpioLines> gpio = std::make_shared<TRecordingGpioLines>([] { return uint64_t{0}; });
  TBoardPlan plan;

  // The board's pull-up protects the chip; the jig's line, driven low, unprotects it.
  void WireWriteProtect(bool activeLow) {
    plan.writeProtect = {TWriteProtectLine{*ParseGpioLineSpec("GPIO26"), activeLow}, gpio};
    recorder.lines = gpio.get();
    // Starting protected means a board can pass only if the line was really driven.
    sim->SetWriteProtect(true);
    // The chip is protected when the level differs from the unprotecting one. With activeLow
    // false, driving 0 gives false != false, so writes are let through; with activeLow true,
    // driving 1 gives true != true, which does the same.
    gpio->onDrive = [this, activeLow](int value) { sim->SetWriteProtect((value != 0) != activeLow); };
    gpio->onRelease = [this] { sim->SetWriteProtect(true); };
  }
};
}  // namespace

TEST_F(TProgramBoard, EachBoardGetsItsOwnUuidOnTheChipAndInTheRecord) {
  const TBoardOutcome first = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  ASSERT_TRUE(first.Passed()) << first.write.failure.detail;
  // The outcome carries the whole chip content, with this board's UUID in it, not the shared input
  // image.
  EXPECT_EQ(first.image, sim->Memory());
  const TDecodedImage decoded = DecodeImage(sim->Memory());
  EXPECT_TRUE(decoded.problems.empty()) << "the vendor atom's CRC follows the UUID";
  EXPECT_EQ(first.uuid, CanonicalUuidText(decoded.atoms.vendor.uuid)) << "the form the Pi shows";
  EXPECT_EQ("00000000-0000-4000-8000-000000000001", first.uuid);

  // The chip is not blanked in between, so the second board is written over the first one's data.
  const TBoardOutcome second = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  EXPECT_EQ("00000000-0000-4000-8000-000000000002", second.uuid);
  ASSERT_EQ(2u, recorder.boards.size());
  EXPECT_EQ("S1", recorder.boards[0].board.serial);
  EXPECT_TRUE(recorder.boards[1].Passed());
}

TEST_F(TProgramBoard, AFailedBoardIsRecordedAsFailedAndARecordThatFailsStopsTheRun) {
  // The plan has no line here, so nothing lifts the protection: the writes do not take, and the
  // verify finds the difference.
  sim->SetWriteProtect(true);
  recorder.refusal = FailureOf(TFailureKind::FileError, "Could not write the log.");
  const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  EXPECT_FALSE(board.Passed());
  EXPECT_EQ(TFailureKind::VerifyMismatch, board.write.failure.kind);
  EXPECT_NE(board.write.failure.hints.end(),
            std::find(board.write.failure.hints.begin(), board.write.failure.hints.end(), THint::WriteProtect));
  ASSERT_EQ(1u, recorder.boards.size());
  EXPECT_FALSE(recorder.boards[0].Passed());
  // The two failures are kept apart: the refused record does not overwrite the verify failure in
  // board.write.
  EXPECT_EQ(TFailureKind::FileError, board.record.kind);
  EXPECT_TRUE(board.StopsRun());
}

TEST_F(TProgramBoard, ABoardTheRecorderGaveNothingIsNeitherWrittenNorRecorded) {
  recorder.allocationRefusal = FailureOf(TFailureKind::FileError, "The registry cannot be reached.");
  const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  EXPECT_FALSE(board.allocated);
  EXPECT_TRUE(board.StopsRun());
  EXPECT_TRUE(recorder.boards.empty());
  // The simulated chip starts blank, so all 0xFF shows that no byte was written.
  EXPECT_EQ(TEpromBuffer(sim->Memory().size(), 0xFF), sim->Memory());
}

// A board stopped before its first write once used up a serial and a MAC and
// was logged "failed" though never written.
TEST_F(TProgramBoard, ABoardStoppedBeforeItsFirstWriteIsTakenBackOneStoppedAfterIsRecorded) {
  const struct {
    TChipPhase phase;
    size_t after;
    bool unwritten;
  } cases[] = {
      {TChipPhase::Reading, 0, true},   // at once: before the chip is read
      {TChipPhase::Reading, 1, true},   // while it is read
      {TChipPhase::Writing, 1, false},  // after the first page
  };
  for (const auto& c : cases) {
    // A fresh recorder for each case, as the counts below are per board.
    TRecorded recorded;
    // The Writing case leaves data behind, and the blank check below would fail for a case run
    // after it.
    sim->Fill(0xFF);
    TRecordingJob job;
    job.StopAfter(c.phase, c.after);
    const TBoardOutcome board = ProgramBoard(chip, image, plan, recorded, job);
    EXPECT_FALSE(board.Passed());
    EXPECT_EQ(c.unwritten, board.StoppedUnwritten()) << c.after;
    // A board is either released or recorded, not both: unwritten gives 1 release and 0 records,
    // written gives 0 and 1.
    EXPECT_EQ(c.unwritten ? 1 : 0, recorded.released) << c.after;
    EXPECT_EQ(c.unwritten ? 0u : 1u, recorded.boards.size()) << c.after;
    // This compares two bools, so the case stopped after a page also requires that the chip is no
    // longer blank.
    EXPECT_EQ(c.unwritten, sim->Memory() == std::vector<uint8_t>(4096, 0xFF)) << c.after;
  }
}

TEST_F(TProgramBoard, TheWriteProtectLineIsHeldThroughTheFlashAndVerifyAndReleasedBeforeTheRecord) {
  for (const bool activeLow : {false, true}) {
    SCOPED_TRACE(activeLow);
    // Wiring again protects the chip afresh, so the second polarity cannot pass on what the first
    // left behind.
    WireWriteProtect(activeLow);
    const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
    EXPECT_TRUE(board.Passed()) << board.write.failure.detail;
    EXPECT_EQ(board.image, sim->Memory());
    EXPECT_FALSE(recorder.lineHeldWhenRecorded);
    EXPECT_FALSE(gpio->Held());
  }
  // Both boards share one event list with two events each, the drive and the release. Events 0 and
  // 2 are therefore the drives: low for activeLow false, then high for activeLow true.
  ASSERT_EQ(4u, gpio->events.size());
  EXPECT_EQ("GPIO26=0", gpio->events[0].what);
  EXPECT_EQ("GPIO26=1", gpio->events[2].what);
}

TEST_F(TProgramBoard, AVerifyFailureWithTheLineDrivenNamesTheLineAndItsLevel) {
  WireWriteProtect(false);
  gpio->onDrive = nullptr;  // the line reaches no WP pin
  const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  ASSERT_EQ(TFailureKind::VerifyMismatch, board.write.failure.kind);
  EXPECT_NE(std::string::npos,
            board.write.failure.detail.find("The WP line GPIO26 was driven low (unprotected) through the write and "
                                            "the verify: check that it reaches the chip's WP pin."))
      << board.write.failure.detail;
  // With a line in the plan the general write-protect hint gives way to the one about the line's
  // level.
  const std::vector<THint>& hints = board.write.failure.hints;
  EXPECT_EQ(hints.end(), std::find(hints.begin(), hints.end(), THint::WriteProtect));
  EXPECT_NE(hints.end(), std::find(hints.begin(), hints.end(), THint::WriteProtectLevel));
}

TEST_F(TProgramBoard, ALineThatCannotBeHadFailsTheBoardBeforeAnyWriteAndStopsTheRun) {
  WireWriteProtect(false);
  // Makes taking the line fail, with this text as the detail.
  gpio->failure = "GPIO26 is held by \"gpioset\".";
  const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  // The failure lands in setup, not in write, as the flash never began.
  EXPECT_EQ(TFailureKind::DeviceUnavailable, board.setup.kind);
  EXPECT_EQ("GPIO26 is held by \"gpioset\".", board.setup.detail);
  EXPECT_FALSE(board.write.Changed());
  EXPECT_TRUE(board.StopsRun());
  // Unlike a board stopped by the user before its first write, this one is not taken back.
  ASSERT_EQ(1u, recorder.boards.size()) << "its serial is recorded as failed";
  EXPECT_FALSE(recorder.boards[0].Passed());
}

TEST_F(TProgramBoard, TheBoardsCustomAtomIsFilledInFromTheTemplate) {
  plan.custom.templateText = "serial={serial} uuid={uuid}";
  const TBoardOutcome board = ProgramBoard(chip, image, plan, recorder, NoChipJob());
  ASSERT_TRUE(board.Passed()) << board.setup.detail << board.write.failure.detail;
  const TDecodedImage decoded = DecodeImage(sim->Memory());
  ASSERT_EQ(1u, decoded.atoms.customs.size());
  const std::vector<uint8_t>& data = decoded.atoms.customs[0].data;
  // The comparison covers the atom's whole data, so an added terminator or newline would fail it.
  EXPECT_EQ("serial=S1 uuid=00000000-0000-4000-8000-000000000001", std::string(data.begin(), data.end()));
}

TEST_F(TProgramBoard, AnImageWithoutAVendorAtomIsRefusedBeforeAnyBoard) {
  // As long as the chip the fixture simulates, but without even a header. The check takes just the
  // image and the layout, so it can run before any serial is handed out.
  const TEpromBuffer blank(4096, 0xFF);
  EXPECT_EQ(TFailureKind::FormatError, BoardImageFailure(blank, TLayoutFamily::Classic).kind);
  EXPECT_FALSE(BoardImageFailure(image, TLayoutFamily::Classic).Failed());
}
