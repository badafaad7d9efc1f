#include "program_board.h"

#include "attempt.h"
#include "chip_tasks.h"
#include "image_uuid.h"
#include "production_log.h"
#include "uuid_source.h"
#include "uuid_text.h"

TFailure TCsvBoardLog::Record(const TBoardRecord& board) {
  return Attempt([&] { AppendProductionLine(FPath, ProductionLogLine(board.when, board.uuid, board.passed)); });
}

TFailure BoardImageFailure(const TEpromBuffer& image, TLayoutFamily fallback) {
  return ReplaceImageUuid(image, TGUID{}, fallback).failure;
}

TBoardOutcome ProgramBoard(TChipAccess& chip, const TEpromBuffer& image, TLayoutFamily fallback,
                           TBoardRecorder& recorder, TChipJob& job) {
  TBoardOutcome outcome;
  const TGUID uuid = SystemUuid();
  TUuidChange change = ReplaceImageUuid(image, uuid, fallback);
  if (change.failure.Failed()) {
    outcome.write.failure = change.failure;
    return outcome;
  }
  outcome.uuid = UuidTextFor(uuid, change.layout);
  outcome.image = std::move(change.image);
  outcome.write = FlashImage(chip, outcome.image, job);
  outcome.record = recorder.Record({std::time(nullptr), outcome.uuid, outcome.Passed()});
  return outcome;
}
