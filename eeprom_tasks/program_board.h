// One board of a production run: the image with a fresh UUID, flashed and
// verified, then recorded as passed or failed.
#pragma once

#include <ctime>
#include <string>

#include "chip_access.h"
#include "chip_job.h"
#include "failure.h"
#include "hat_types.h"
#include "image_layout.h"
#include "write_outcome.h"

struct TBoardRecord {
  std::time_t when;
  std::string uuid;  // as the image's layout shows it
  bool passed;
};

// Where programmed boards are recorded: the CSV log now.
class TBoardRecorder {
 public:
  virtual ~TBoardRecorder() = default;
  virtual TFailure Record(const TBoardRecord& board) = 0;
};

// The production log, a CSV file with a synced line per board.
class TCsvBoardLog : public TBoardRecorder {
 public:
  explicit TCsvBoardLog(std::string path) : FPath(std::move(path)) {}
  TFailure Record(const TBoardRecord& board) override;

 private:
  std::string FPath;
};

struct TBoardOutcome {
  TEpromBuffer image;  // what was meant for the chip, with the board's UUID
  std::string uuid;
  TWriteOutcome write;
  TFailure record;  // the board could not be recorded

  bool Passed() const { return !write.failure.Failed(); }
};

// Why image cannot take a UUID for each board (kind FormatError), if it cannot.
TFailure BoardImageFailure(const TEpromBuffer& image, TLayoutFamily fallback);
// image must pass BoardImageFailure. fallback: the layout when no atom's CRC tells.
TBoardOutcome ProgramBoard(TChipAccess& chip, const TEpromBuffer& image, TLayoutFamily fallback,
                           TBoardRecorder& recorder, TChipJob& job);
