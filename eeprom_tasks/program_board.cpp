#include "program_board.h"

#include "attempt.h"
#include "board_command.h"
#include "mac_block.h"
#include "production_log.h"
#include "chip_tasks.h"
#include "image_content.h"
#include "image_edits.h"
#include "custom_command.h"
#include "custom_template.h"
#include "image_uuid.h"
#include "uuid_text.h"

namespace {
// The most data a custom atom can hold on the chip: added, the room after the
// image; in place of another, at most the whole chip (the edit then says
// whether it fits).
size_t CustomAtomRoom(const TEpromBuffer& image, const TCustomAtomSource& source) {
  const size_t overhead = AtomHeaderBytes + AtomCrcBytes;
  const size_t used = source.index ? HeaderBytes : ImageContentBytes(image);
  return image.size() > used + overhead ? image.size() - used - overhead : 0;
}

// The board's own atom's bytes; throws TBoardDataError.
std::vector<uint8_t> CustomAtom(const TCustomAtomSource& source, const TBoardData& board, size_t room,
                                const std::function<bool()>& stop) {
  if (source.templateText.empty()) return RunCustomCommand(source.command, board, {source.commandTimeout, room, stop});
  const std::string text = FillCustomTemplate(source.templateText, board);
  return {text.begin(), text.end()};
}

// The image with the board's UUID and custom atom, into outcome; FormatError when it cannot be made.
// stop ends the custom atom's command (kind Cancelled).
TFailure MakeBoardImage(const TEpromBuffer& image, const TBoardPlan& plan, TBoardOutcome& outcome,
                        const std::function<bool()>& stop) {
  TUuidChange change = ReplaceImageUuid(image, outcome.board.uuid, plan.fallback);
  if (change.failure.Failed()) return change.failure;
  outcome.uuid = UuidTextFor(outcome.board.uuid, change.layout);
  if (!plan.custom.Any()) {
    outcome.image = std::move(change.image);
    return {};
  }
  std::vector<uint8_t> atom;
  try {
    atom = CustomAtom(plan.custom, outcome.board, CustomAtomRoom(image, plan.custom), stop);
  } catch (const TCustomCommandStopped& stopped) {
    return FailureOf(TFailureKind::Cancelled, stopped.what());
  } catch (const TBoardDataError& error) {
    return FailureOf(TFailureKind::FormatError, error.what());
  }
  // After the image's custom atoms, or in place of the one asked for; every other atom kept.
  TImageEdit edit;
  if (plan.custom.index)
    edit.setCustoms.emplace_back(*plan.custom.index, std::move(atom));
  else
    edit.addCustoms.push_back(std::move(atom));
  TEditedImage edited = EditImage(change.image, edit, change.layout);
  if (edited.failure.Failed()) return edited.failure;
  outcome.image = std::move(edited.image);
  return {};
}

// The values the command after the board is given.
TBoardCommandValues AfterBoardValues(const TBoardOutcome& board) {
  return {board.Passed() ? BoardPassed : BoardFailed, board.board.serial, MacListText(board.board.macs),
          CanonicalUuidText(board.board.uuid),
          board.setup.Failed() ? board.setup.detail : board.write.failure.detail};
}
}  // namespace

TFailure BoardImageFailure(const TEpromBuffer& image, TLayoutFamily fallback) {
  return ReplaceImageUuid(image, TGUID{}, fallback).failure;
}

TBoardOutcome ProgramBoard(TChipAccess& chip, const TEpromBuffer& image, const TBoardPlan& plan,
                           TBoardRecorder& recorder, TChipJob& job) {
  // Every board is a chip of its own: a 24C16 put on a jig set for a larger part
  // is caught before its first two-byte address, and the board fails with why.
  chip.ForgetPart();
  TBoardOutcome outcome;
  const std::chrono::microseconds start = plan.clock ? plan.clock->Now() : std::chrono::microseconds{0};
  const std::function<bool()> stop = [&job] { return job.StopRequested(); };
  outcome.setup = recorder.Allocate(outcome.board, stop);
  if (outcome.setup.Failed()) return outcome;
  outcome.allocated = true;
  outcome.setup = MakeBoardImage(image, plan, outcome, stop);
  if (!outcome.setup.Failed() && stop())
    outcome.setup = FailureOf(TFailureKind::Cancelled, "Stopped before the board was written.");
  if (!outcome.setup.Failed()) {
    // Held from here to the end of the verify.
    std::unique_ptr<TGpioHold> unprotected;
    outcome.setup = HoldUnprotected(plan.writeProtect, unprotected);
    if (!outcome.setup.Failed()) {
      outcome.write = FlashImage(chip, outcome.image, job, plan.range);
      SayLineWasDriven(plan.writeProtect, outcome.write.failure);
    }
  }
  if (plan.clock) outcome.took = plan.clock->Now() - start;
  if (!plan.afterBoard.empty() && !outcome.StoppedUnwritten())
    outcome.note = RunBoardCommand(plan.afterBoard, plan.afterBoardTimeout, AfterBoardValues(outcome));
  outcome.record = outcome.StoppedUnwritten() ? recorder.Release() : recorder.Record(outcome);
  return outcome;
}
