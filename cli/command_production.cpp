// production FILE [--log CSV] [--count N] [--range RANGE] [board data, registry, WP options]: the jig loop
// over the production run's use case.
#include <cstdio>
#include <fstream>
#include <optional>
#include <ostream>

#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "image_lint.h"
#include "option_names.h"
#include "production_log.h"
#include "production_options.h"
#include "production_run.h"
#include "write_protect_options.h"

namespace {
// After the result of a board the registry could not take.
constexpr const char* NotRecorded = "-not-recorded";

std::string Seconds(std::chrono::microseconds span) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(span.count()) / 1e6);
  return text;
}

// The verdict in large type on a terminal: the line twice, its top half and
// its bottom half at double size, on green for a pass and red for a failure;
// elsewhere as plain words.
std::string VerdictText(bool passed, const std::string& serial, bool terminal) {
  const std::string words = std::string(passed ? "PASS" : "FAIL") + " " + serial;
  if (!terminal) return words + "\n";
  const std::string shown = std::string(passed ? "\033[1;97;42m" : "\033[1;97;41m") + " " + words + " \033[0m\n";
  return "\033#3" + shown + "\033#4" + shown;
}

// A line per board on standard error, and the wait for the next; with
// --verdict, the verdict on standard output.
class TCliProduction : public TProductionObserver {
 public:
  TCliProduction(TCliSession& session, bool verdict) : FSession(session), FVerdict(verdict) {}

  void Waiting(bool forPlacement) override {
    TCliEnvironment& env = FSession.Env();
    if (forPlacement) {
      env.err << "Waiting for a board on " << FSession.Place().devicePath << " at "
              << EepromAddressText(FSession.Place().address) << "…" << std::endl;
    } else if (env.errIsTerminal) {
      // Only on a terminal, and taken off again once the board is.
      env.err << "\r\033[KTake board " << FLast << " off the jig…" << std::flush;
      FTakeOffShown = true;
    }
  }

  void Writing(int64_t number, const TBoardData&) override {
    ClearTakeOff();
    FLast = number;
  }

  void Finished(int64_t number, const TBoardOutcome& board, const TProductionCounts&) override {
    const char* result = board.Passed() ? BoardPassed : BoardFailed;
    const bool recorded = !board.record.Failed();
    TCliEnvironment& env = FSession.Env();
    env.err << "Board " << number << ": " << board.board.serial << ' ' << board.uuid << ' ' << result
            << (recorded ? "" : NotRecorded) << ' ' << Seconds(board.took)
            << (board.note.empty() ? "" : "; warning: " + board.note) << std::endl;
    if (FVerdict) env.out << VerdictText(board.Passed(), board.board.serial, env.outIsTerminal) << std::flush;
    if (!board.Passed()) {
      const TFailure& write = board.write.failure;
      // A board that could not be set up was never written: its cause alone says it.
      FSession.Say("board " + std::to_string(number) + ": " +
                   (board.setup.Failed() ? board.setup.detail
                                         : FSession.FailureLine(TCliSession::FlashHeadline(write), write)));
    }
    if (!recorded)
      FSession.Say(board.record.detail + " Board " + board.board.serial + " " + result +
                   " but is not recorded; the run stops.");
    else if (board.StopsRun())
      FSession.Say("The run stops: the next board would fail the same way.");
  }

  void SerialRefused(int64_t number, const TFailure& why) override {
    FSession.Say("board " + std::to_string(number) + ": " + why.detail + " Scan another.");
  }

  bool StopWanted() override { return FSession.Interrupted(); }

  void ClearTakeOff() {
    if (FTakeOffShown) FSession.Env().err << "\r\033[K" << std::flush;
    FTakeOffShown = false;
  }

 private:
  TCliSession& FSession;
  bool FVerdict;
  int64_t FLast = 0;
  bool FTakeOffShown = false;
};
}  // namespace

int RunProduction(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool force = false, verdict = false;
  TProductionOptions boardOptions;
  TWriteProtectOptions wpOptions;
  TCommandOptions options(
      command,
      "Programs boards one after the other on a jig. It waits for a chip to answer at the address (a board "
      "put on the jig) for the settle time without a break, takes the board's serial number, MAC addresses and "
      "UUID from the registry, puts them into FILE, flashes and verifies FILE's own bytes (all of the chip with "
      "--range chip), records the result (and appends a line to the CSV log, when given) before the next board, "
      "prints a line for the board, then waits for the board to be taken off. A failed board is recorded as "
      "failed, its serial and MACs never handed out again, and the loop goes on. Ctrl-C stops after the board "
      "in progress.");
  options.Flag("force", 0, "Program an image with problems; flash onto a chip whose contents repeat", force);
  options.Flag("verdict", 0, "Print each board's verdict, PASS or FAIL and its serial, large on a terminal", verdict);
  boardOptions.Bind(options);
  wpOptions.Bind(options);
  // A board fresh from the reel is blank, and the Pi reads nothing after the image.
  TProductionRequest request;
  options.Range(request.range);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  std::string problem;
  if (!boardOptions.Fill(request, problem)) return session.UsageError(command.name, "production: " + problem);
  // The shared WP options' own rule (--wp-active-low needs --wp-gpio); the line's form is the request's.
  if (!wpOptions.line && wpOptions.activeLow)
    return session.UsageError(command.name, "production: --wp-active-low needs --wp-gpio.");
  request.wpLine = wpOptions.line.value_or("");
  request.wpActiveLow = wpOptions.activeLow;
  request.place = session.Place();
  request.capacity = session.Capacity();
  request.pageSize = session.Chip().PageSize();
  request.fallback = FamilyOf(session.Layout());
  // Usage first, before FILE is read; the image is checked last, once it is.
  if (const std::optional<TRequestProblem> refused = CheckProductionRequest(request);
      refused && refused->field != TRequestField::Image)
    return session.UsageError(command.name, "production: " + RequestProblemText(*refused));

  const std::string& file = operands->front();
  const std::optional<TEpromBuffer> image = LoadWholeImage(session, file, force, "flash");
  if (!image) return ExitFailure;
  request.image = *image;
  if (const std::optional<TRequestProblem> refused = CheckProductionRequest(request)) {
    session.Say("Nothing was written: " + InputName(file) + " cannot take a UUID for each board: " + refused->detail);
    return ExitFailure;
  }
  if (!PassesLint(session, *image, InputName(file), force)) return ExitFailure;

  TProductionSeams seams;
  seams.gpio = session.Env().gpio;
  seams.clock = session.Env().clock;
  // The serials scanned: a line each of standard input (a keyboard-wedge scanner) or of a file.
  std::ifstream serialFile;
  if (const std::optional<std::string>& from = boardOptions.serialFrom; from && *from != "-") {
    serialFile.open(*from);
    if (!serialFile) {
      session.Say("The serials file " + *from + " cannot be read. Nothing was written.");
      return ExitFailure;
    }
  }
  if (request.serialsScanned)
    seams.scanSerial = [&session, &serialFile, scanned = boardOptions.serialFrom == "-"]() -> std::optional<std::string> {
      std::istream& in = scanned ? session.Env().in : serialFile;
      if (scanned && session.Env().inIsTerminal) session.Env().err << "Scan the board's serial: " << std::flush;
      std::string line;
      if (!std::getline(in, line)) return std::nullopt;
      return line;
    };
  TRunOpening opening = OpenProductionRun(request, seams);
  if (opening.problem) return session.UsageError(command.name, "production: " + RequestProblemText(*opening.problem));
  if (!opening.run) {
    session.Say(opening.failure.detail + (opening.registryMissing ? " Give --new-registry to create it." : "") +
                " Nothing was written.");
    return ExitFailure;
  }
  for (const std::string& note : opening.notes) session.Warn(note + ".");

  TCliProduction observer(session, verdict);
  const std::unique_ptr<TBoardArrival> arrival =
      JigPresence(session.Chip(), seams.clock, request.settle, [&session] { return session.Interrupted(); });
  // Ctrl-C finishes a board once written; the run stops after it.
  TCliJob job(session.Env(), false, force, TCliStop::BeforeFirstWrite);
  const TRunSummary summary = RunBoards(*opening.run, session.Chip(), *arrival, observer, job);
  job.ClearLine();
  observer.ClearTakeOff();
  if (summary.end == TRunEnd::DeviceFailed) return session.ReportFailure(CannotReadChip, summary.failure);
  if (summary.end == TRunEnd::Stopped && summary.failure.Failed()) session.Say(summary.failure.detail);
  if (summary.end == TRunEnd::NoBoardData)
    session.Say(summary.failure.detail + " The run stops before board " + std::to_string(summary.counts.Boards() + 1) +
                ".");
  if (summary.end == TRunEnd::SerialsEnded)
    session.Env().err << "The serials ran out before board " << summary.counts.Boards() + 1 << "." << std::endl;
  const bool interrupted = summary.end == TRunEnd::Stopped;
  std::ostream& err = session.Env().err;
  const int64_t unrecorded = summary.counts.passedUnrecorded;
  err << (interrupted ? "Stopped: " : "") << summary.counts.passed << " good, " << summary.counts.failed << " failed"
      << (unrecorded > 0 ? ", " + std::to_string(unrecorded) + " " + BoardPassed + NotRecorded : "")
      << (!request.log || summary.counts.Boards() == 0 ? "" : "; the log is " + *request.log) << "."
      << std::endl;
  if (interrupted) return session.StoppedStatus();
  const bool broken = summary.end == TRunEnd::NoBoardData || summary.end == TRunEnd::BoardStopped;
  return summary.counts.failed > 0 || broken ? ExitFailure : ExitSuccess;
}
