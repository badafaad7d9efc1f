// A production run, as both front ends start it: a request of plain values,
// checked once here; the log and the registry opened before the first board;
// then board after board through ProgramBoard, each recorded before the next.
// The window and the command line only fill in the request and word what
// comes back for their own users.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chip_access.h"
#include "chip_clock.h"
#include "chip_job.h"
#include "failure.h"
#include "flash_range.h"
#include "gpio_lines.h"
#include "hat_types.h"
#include "image_layout.h"
#include "part_sizes.h"
#include "program_board.h"

struct TProductionRequest {
  // The jig's chip: recorded with each board; the chip access the run is given
  // is set to the part and page size.
  TChipPlace place;
  TEpromCapacity capacity = ec32;
  TPageSize pageSize = psAutomatic;
  std::string wpLine;  // "GPIO26" or "gpiochip0:26"; empty: the line is left alone
  bool wpActiveLow = false;

  TEpromBuffer image;  // the chip's size; each board gets its own UUID in it
  TLayoutFamily fallback = TLayoutFamily::Classic;  // the layout when no atom's CRC tells
  TFlashRange range = frContent;

  int64_t serialStart = 1;  // when the registry has handed out none as high
  std::string serialFormat = "{}";
  bool serialsScanned = false;  // each board's serial from TProductionSeams::scanSerial, not counted
  std::string macBlock;         // "02:12:34:00:00:00/24"; empty: no MAC addresses
  std::optional<int64_t> macsPerBoard;  // with a block; nullopt: 1
  std::string uuidNamespace;    // the UUID from the serial in this namespace; empty: a fresh one
  std::string customTemplate;   // a file; or
  std::string customCommand;    // a command for /bin/sh; at most one of the two
  std::optional<int64_t> customIndex;  // the custom atom replaced; nullopt: one added
  // Run after each board, split into words as a shell splits them (no shell),
  // with the board's values in its environment; empty: none. Its failure is a
  // warning beside the board's result, never its result.
  std::string onBoardCommand;
  std::optional<int64_t> onBoardTimeout;  // seconds it may take; nullopt: 30
  std::optional<int64_t> customTimeout;  // seconds the command may take; nullopt: DefaultCustomTimeout

  std::optional<std::string> log;       // the CSV log; none: no log
  std::optional<std::string> registry;  // SQLite file or postgresql:// URL; none: production.sqlite beside the log
  bool createRegistry = false;  // a registry named that does not exist is made, not refused
  std::string station;          // empty: the host name
  std::string operatorName;     // empty: the user's name

  // Board after board (RunBoards).
  bool waitForBoard = true;  // the jig's presence tells a board's arrival; else the front end does
  std::chrono::milliseconds settle{10};  // how long a board answers (or not) before it counts
  std::optional<int64_t> count;  // stop after this many boards passed; nullopt: until stopped
};

// Which value of the request a problem is in: each front end names it its way
// (an option, a field of Settings > Production…).
enum class TRequestField {
  Image, SerialStart, SerialFormat, SerialSource, MacBlock, MacsPerBoard, UuidNamespace, CustomTemplate,
  CustomCommand, CustomIndex, CustomTimeout, OnBoardCommand, OnBoardTimeout, WriteProtectLine, Registry, Log, Settle, Count
};

enum class TRequestProblemKind {
  BadValue,  // detail says what is wrong with it: "\"-1\" is no serial number: give 0 to 2147483647."
  Needs,     // field is given without other
  OneOf,     // field and other are both given; only one may be
};

struct TRequestProblem {
  TRequestField field;
  TRequestProblemKind kind;
  std::string detail;  // with BadValue
  TRequestField other;  // with Needs and OneOf
};

// The values the request's bounds and forms refuse, the first one found; files
// are not looked at.
std::optional<TRequestProblem> CheckProductionRequest(const TProductionRequest& request);

// What the run needs beyond the request.
struct TProductionSeams {
  std::shared_ptr<TGpioLines> gpio;   // the WP line's chips; needed with a line
  std::shared_ptr<TClock> clock;      // the jig's probes and each board's seconds; default the system's
  std::function<TGUID()> freshUuid;   // default the system's random UUIDs
  // With serialsScanned: the next board's serial, or nullopt when there is none
  // (the run ends). Called on the run's thread before each board.
  std::function<std::optional<std::string>()> scanSerial;
};

struct TProductionCounts {
  int64_t passed = 0, failed = 0;
  int64_t passedUnrecorded = 0;  // passed, and the registry could not take it
  int64_t Boards() const { return passed + failed + passedUnrecorded; }
};

class TProductionRun;

struct TRunOpening {
  std::unique_ptr<TProductionRun> run;  // set when opened
  std::optional<TRequestProblem> problem;  // a value of the request is refused
  TFailure failure;  // a file (template, log) or the registry could not be had
  // The registry named does not exist: asked again with createRegistry, it is made.
  bool registryMissing = false;
  // Said once before the first board: what nothing on the board will carry, a
  // log of the old three columns, each board a station left "programming".
  std::vector<std::string> notes;
};

// The registry the request records in: the one named, or production.sqlite
// beside the log (in the current folder without one).
std::string ProductionRegistryPlace(const TProductionRequest& request);

// Checks the request, reads the template, opens the log (a folder that is
// missing refuses it) and the registry, all before the first board.
TRunOpening OpenProductionRun(const TProductionRequest& request, TProductionSeams seams);

class TProductionRun {
 public:
  virtual ~TProductionRun() = default;
  // One board on the jig: its data from the registry (or its scanned serial),
  // flashed, verified and recorded in the registry and the log. The chip access
  // is the run's for as long as it runs. writing, when set, is told the board's
  // data once it has it, before the first write.
  using TWriting = std::function<void(const TBoardData& board)>;
  virtual TBoardOutcome ProgramNext(TChipAccess& chip, TChipJob& job, const TWriting& writing) = 0;
  // The scanned serials ran out: the board ProgramNext returned got nothing.
  virtual bool SerialsEnded() const = 0;
  // The board ProgramNext returned got nothing as its scanned serial was
  // refused (setup says why): a passed board has it, or it is no serial. The
  // board is still on the jig: the next ProgramNext scans another for it.
  virtual bool SerialRefused() const = 0;
  virtual const TProductionCounts& Counts() const = 0;
  virtual const TProductionRequest& Request() const = 0;
  // The place the registry is at, as the run opened it (the default resolved).
  virtual const std::string& RegistryPlace() const = 0;
};

enum class TArrival { Placed, Removed, Stopped, DeviceFailure };

// How the run learns that a board was put on the jig, or taken off.
class TBoardArrival {
 public:
  virtual ~TBoardArrival() = default;
  // Waits for a board to be placed (placed) or taken off (!placed). Returns
  // Placed or Removed, Stopped when asked to stop, DeviceFailure with the
  // failure when the device cannot be used.
  virtual TArrival Await(bool placed, TFailure& failure) = 0;
};

// The jig's own presence detection: a probe every JigProbeInterval that writes
// nothing; a board counts as placed once it has answered at every probe for
// the settle time, and as taken off once it has been silent as long.
constexpr std::chrono::milliseconds JigProbeInterval{10};
std::unique_ptr<TBoardArrival> JigPresence(TChipAccess& chip, std::shared_ptr<TClock> clock,
                                           std::chrono::milliseconds settle, std::function<bool()> stopRequested);

// What the run tells its front end while it goes, on the run's thread.
class TProductionObserver {
 public:
  virtual ~TProductionObserver() = default;
  virtual void Waiting(bool forPlacement) { (void)forPlacement; }
  // The board is given its data and about to be written.
  virtual void Writing(int64_t number, const TBoardData& board) { (void)number, (void)board; }
  virtual void Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts& counts) {
    (void)number, (void)board, (void)counts;
  }
  // The serial scanned for board number was refused; another is scanned for it.
  virtual void SerialRefused(int64_t number, const TFailure& why) { (void)number, (void)why; }
  // Polled after each board: true ends the run there.
  virtual bool StopWanted() { return false; }
};

enum class TRunEnd {
  CountReached,  // count boards passed
  Stopped,       // asked to stop (between boards, or while waiting)
  SerialsEnded,  // the scanned serials ran out
  DeviceFailed,  // the device could not be used while waiting for a board: failure says why
  NoBoardData,   // the registry gave the next board nothing: failure says why
  BoardStopped,  // the board just finished could not be recorded, or the next would fail its set-up the same way
};

struct TRunSummary {
  TRunEnd end = TRunEnd::Stopped;
  TFailure failure;
  TProductionCounts counts;
};

// Board after board: waits for a board, programs it, tells observer, waits for
// it to be taken off (when the request waits for boards), until the count is
// reached, the run is stopped, or a failure the next board would meet too.
TRunSummary RunBoards(TProductionRun& run, TChipAccess& chip, TBoardArrival& arrival, TProductionObserver& observer,
                      TChipJob& job);
