// One board of a production run: its own data (serial, MACs, UUID, time) from
// the recorder, the image made its own, the write-protect line driven only
// around the flash and its verify, and the result recorded before the next board.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_data.h"
#include "chip_access.h"
#include "chip_clock.h"
#include "chip_job.h"
#include "failure.h"
#include "flash_range.h"
#include "hat_types.h"
#include "image_layout.h"
#include "unprotected_write.h"
#include "write_outcome.h"

// How long a custom atom's command may take when not told: a tester that
// hangs must not hold the station.
constexpr std::chrono::seconds DefaultCustomTimeout{10};

// Where a board's own custom atom comes from: a template's text or a command.
struct TCustomAtomSource {
  std::string templateText;  // used when not empty
  std::string command;       // else this, when not empty
  std::optional<uint16_t> index;  // the custom atom it replaces, or appended
  std::chrono::milliseconds commandTimeout{DefaultCustomTimeout};  // the command is ended past it
  bool Any() const { return !templateText.empty() || !command.empty(); }
};

// What every board of a run shares.
struct TBoardPlan {
  TCustomAtomSource custom;
  TWriteProtectPlan writeProtect;
  TLayoutFamily fallback = TLayoutFamily::Classic;  // the layout when no atom's CRC tells
  TFlashRange range = frChip;  // what of the chip the flash covers
  std::shared_ptr<TClock> clock;  // times each board; none: took stays 0
  // Run after each board with its values (RunBoardCommand); empty: none.
  std::vector<std::string> afterBoard;
  std::chrono::milliseconds afterBoardTimeout{30000};
};

struct TBoardOutcome {
  bool allocated = false;  // the recorder gave the board its data
  TBoardData board;
  std::string uuid;     // as the image's layout shows it
  TEpromBuffer image;   // what was meant for the chip; empty when it could not be made
  // The board's data, its image or the WP line could not be had: the next board
  // would fail the same way.
  TFailure setup;
  TWriteOutcome write;
  TFailure record;  // the board could not be recorded
  std::chrono::microseconds took{0};  // from its data to its verify's end
  std::string note;  // a warning beside its result: the command after it failed

  bool Passed() const { return allocated && !setup.Failed() && !write.failure.Failed(); }
  // Stopped when asked before its first write: never programmed, and its
  // allocation, if it had one, taken back.
  bool StoppedUnwritten() const {
    return setup.kind == TFailureKind::Cancelled ||
           (write.failure.kind == TFailureKind::Cancelled && write.written.pages == 0 &&
            write.failure.chip == TChipState::Unchanged);
  }
  bool StopsRun() const { return setup.Failed() || record.Failed(); }
};

// Where programmed boards get their data and are recorded: the registry, the CSV log.
class TBoardRecorder {
 public:
  virtual ~TBoardRecorder() = default;
  // The next board's data; on failure the board got nothing. stop is asked
  // while the data waits for another station: true gives up (kind Cancelled).
  virtual TFailure Allocate(TBoardData& board, const std::function<bool()>& stop) = 0;
  // The board allocated last, as it ended.
  virtual TFailure Record(const TBoardOutcome& board) = 0;
  // The board allocated last, stopped before its first write: as if never allocated.
  virtual TFailure Release() = 0;
};

// Why image cannot take a UUID for each board (kind FormatError), if it cannot.
TFailure BoardImageFailure(const TEpromBuffer& image, TLayoutFamily fallback);
// image must pass BoardImageFailure. A board allocated is recorded whatever
// became of it, unless job asked it to stop before its first write.
TBoardOutcome ProgramBoard(TChipAccess& chip, const TEpromBuffer& image, const TBoardPlan& plan,
                           TBoardRecorder& recorder, TChipJob& job);
