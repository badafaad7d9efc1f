#include "board_recorders.h"

#include "attempt.h"
#include "image_digest.h"
#include "registry_csv.h"
#include "uuid_text.h"

namespace {
// The registry's cause in full; it is a file or a server, reached or not.
TFailure RegistryFailure(const TRegistryError& error) { return FailureOf(TFailureKind::FileError, error.what()); }

TBoardFinish FinishOf(const TBoardOutcome& board) {
  TBoardFinish f;
  f.result = board.Passed() ? BoardPassed : BoardFailed;
  // A board that could not be set up was never written: its cause alone says it.
  f.reason = board.setup.Failed() ? board.setup.detail : board.write.failure.detail;
  if (!board.image.empty()) f.imageSha256 = ImageSha256(board.image);
  if (!board.write.readBack.empty()) f.readBackSha256 = ImageSha256(board.write.readBack);
  f.seconds = static_cast<double>(board.took.count()) / 1e6;
  f.note = board.note;
  return f;
}
}  // namespace

TFailure TRegistryRecorder::Allocate(TBoardData& board, const std::function<bool()>& stop) {
  FRequest.when = std::time(nullptr);
  FRequest.stopRequested = stop;
  FSerialTaken = false;
  try {
    FRow = FRegistry.Allocate(FRequest);
    board.serial = FRow.serial;
    board.macs = FRow.macs;
    const std::optional<TGUID> uuid = ParseUuidText(FRow.uuid);
    // Never the nil UUID on a board: a row that holds no UUID is refused.
    if (!uuid)
      return FailureOf(TFailureKind::FileError,
                       "The registry gave board " + FRow.serial + " the UUID \"" + FRow.uuid + "\", which is none.");
    board.uuid = *uuid;
    board.when = FRequest.when;
  } catch (const TRegistryStopped& stopped) {
    return FailureOf(TFailureKind::Cancelled, stopped.what());
  } catch (const TSerialTaken& taken) {
    FSerialTaken = true;
    return FailureOf(TFailureKind::Declined, taken.what());
  } catch (const TRegistryError& error) {
    return RegistryFailure(error);
  }
  return {};
}

TFailure TRegistryRecorder::Release() {
  try {
    FRegistry.Release(FRow.id);
  } catch (const TRegistryError& error) {
    return RegistryFailure(error);
  }
  return {};
}

TFailure TRegistryRecorder::Record(const TBoardOutcome& board) {
  const TBoardFinish finish = FinishOf(board);
  TFailure failure;
  try {
    FRegistry.Finish(FRow.id, finish);
  } catch (const TRegistryError& error) {
    failure = RegistryFailure(error);
  }
  // The log takes its line whatever the registry did: a board flashed is never without one.
  const TFailure logged = FLog ? Attempt([&] { FLog->Append(LogLine(board, finish)); }) : TFailure{};
  return failure.Failed() ? failure : logged;
}

std::string TRegistryRecorder::LogLine(const TBoardOutcome& board, const TBoardFinish& finish) const {
  TBoardRecord row = FRow;
  row.uuid = board.uuid;  // as the image's layout shows it, as the log always had it
  row.result = finish.result;
  row.reason = finish.reason;
  row.imageSha256 = finish.imageSha256;
  row.readBackSha256 = finish.readBackSha256;
  row.seconds = finish.seconds;
  row.note = finish.note;
  std::vector<std::string> fields = BoardCsvFields(row);
  if (FLog->HasThreeColumns()) fields.resize(ThreeColumns);
  return CsvLine(fields);
}
