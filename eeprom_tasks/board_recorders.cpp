#include "board_recorders.h"

#include "attempt.h"
#include "image_digest.h"
#include "uuid_text.h"

namespace {
const char* ResultOf(const TBoardOutcome& board) { return board.Passed() ? BoardPassed : BoardFailed; }

std::string LogLine(const TBoardOutcome& board) {
  return ProductionLogLine(board.board.when, board.uuid, board.Passed());
}

// The registry's cause in full; it is a file or a server, reached or not.
TFailure RegistryFailure(const TRegistryError& error) { return FailureOf(TFailureKind::FileError, error.what()); }
}  // namespace

TFailure TRegistryRecorder::Allocate(TBoardData& board, const std::function<bool()>& stop) {
  FRequest.when = std::time(nullptr);
  FRequest.stopRequested = stop;
  try {
    const TBoardRecord row = FRegistry.Allocate(FRequest);
    FBoardId = row.id;
    board.serial = row.serial;
    board.macs = row.macs;
    const std::optional<TGUID> uuid = ParseUuidText(row.uuid);
    // Never the nil UUID on a board: a row that holds no UUID is refused.
    if (!uuid)
      return FailureOf(TFailureKind::FileError,
                       "The registry gave board " + row.serial + " the UUID \"" + row.uuid + "\", which is none.");
    board.uuid = *uuid;
    board.when = FRequest.when;
  } catch (const TRegistryStopped& stopped) {
    return FailureOf(TFailureKind::Cancelled, stopped.what());
  } catch (const TRegistryError& error) {
    return RegistryFailure(error);
  }
  return {};
}

TFailure TRegistryRecorder::Release() {
  try {
    FRegistry.Release(FBoardId);
  } catch (const TRegistryError& error) {
    return RegistryFailure(error);
  }
  return {};
}

TFailure TRegistryRecorder::Record(const TBoardOutcome& board) {
  TFailure failure;
  try {
    FRegistry.Finish(FBoardId, ResultOf(board), board.image.empty() ? "" : ImageSha256(board.image));
  } catch (const TRegistryError& error) {
    failure = RegistryFailure(error);
  }
  // The log takes its line whatever the registry did: a board flashed is never without one.
  const TFailure logged = FLog ? Attempt([&] { FLog->Append(LogLine(board)); }) : TFailure{};
  return failure.Failed() ? failure : logged;
}
