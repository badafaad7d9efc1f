// production FILE --log CSV [--count N] [--range RANGE] [--force]: the jig loop.
#include <ctime>
#include <optional>
#include <ostream>

#include "attempt.h"
#include "board_presence.h"
#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "image_files.h"
#include "image_lint.h"
#include "integer_text.h"
#include "option_names.h"
#include "production_log.h"
#include "program_board.h"

namespace {
// A line on the terminal while the loop waits; nothing on a pipe.
void ShowWaiting(TCliSession& session, const std::string& text) {
  if (session.Env().errIsTerminal) session.Env().err << "\r\033[K" << text << std::flush;
}

void ClearWaiting(TCliSession& session) {
  if (session.Env().errIsTerminal) session.Env().err << "\r\033[K" << std::flush;
}

// Each board's line into the log the run opened before its first board.
class TOpenLogRecorder : public TBoardRecorder {
 public:
  explicit TOpenLogRecorder(TProductionLog& log) : FLog(log) {}
  TFailure Record(const TBoardRecord& board) override {
    return Attempt([&] { FLog.Append(ProductionLogLine(board.when, board.uuid, board.passed)); });
  }

 private:
  TProductionLog& FLog;
};

std::string BoardsText(int count) { return std::to_string(count) + (count == 1 ? " board" : " boards"); }
}  // namespace

int RunProduction(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> log, countText;
  bool force = false;
  TCommandOptions options(
      command,
      "Programs boards one after the other on a jig. It waits for a chip to answer at the address (a board "
      "put on the jig) for half a second without a break, flashes FILE's own bytes (all of the chip with "
      "--range chip) with a fresh UUID, verifies them, "
      "appends a line time,uuid,result to the CSV log (made with a header line when new, on disk before "
      "the next board), prints a line for the board, then waits for the board to be taken off. A failed "
      "board is logged as failed and the loop goes on. Ctrl-C stops after the board in progress.");
  options.Value("log", 0, "CSV", "The production log to append to", log);
  options.Value("count", 0, "N", "Stop after N boards that passed", countText);
  options.Flag("force", 0, "Program an image with problems; flash onto a chip whose contents repeat", force);
  // A board fresh from the reel is blank, and the Pi reads nothing after the image.
  TFlashRange range = frContent;
  options.Range(range);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  if (!log) return session.UsageError(command.name, "production: --log is missing.");
  int64_t count = 0;  // 0: until Ctrl-C
  if (countText) {
    const std::optional<int64_t> value = ReadIntegerText(*countText);
    if (!value || *value < 1)
      return session.UsageError(command.name,
                                "production: --count \"" + *countText + "\" is no number of boards: give 1 or more.");
    count = *value;
  }
  const std::string& file = operands->front();
  const std::optional<TEpromBuffer> image = LoadWholeImage(session, file, force, "flash");
  if (!image) return ExitFailure;
  if (!PassesLint(session, *image, InputName(file), force)) return ExitFailure;
  const TLayoutFamily fallback = FamilyOf(session.Layout());
  if (const TFailure refused = BoardImageFailure(*image, fallback); refused.Failed()) {
    session.Say("Nothing was written: " + InputName(file) + " cannot take a UUID for each board: " + refused.detail);
    return ExitFailure;
  }
  // Opened before the first board: a board flashed must never miss its line.
  std::optional<TProductionLog> productionLog;
  if (const TFailure opened = Attempt([&] { productionLog.emplace(*log); }); opened.Failed()) {
    session.Say(opened.detail + " Nothing was written.");
    return ExitFailure;
  }

  std::ostream& out = session.Env().out;
  const std::string where = EepromAddressText(session.Place().address) + " on " + session.Place().devicePath;
  TOpenLogRecorder recorder(*productionLog);
  int passed = 0, failed = 0;
  bool interrupted = false;
  TFailure deviceFailure;
  for (int board = 1;; ++board) {
    ShowWaiting(session, "Waiting for board " + std::to_string(board) + " at " + where + "…");
    const TPresenceWait arrival = AwaitBoard(session, true, deviceFailure);
    ClearWaiting(session);
    if (arrival == TPresenceWait::DeviceFailure) return session.ReportFailure(CannotReadChip, deviceFailure);
    if (arrival == TPresenceWait::Interrupted) {
      interrupted = true;
      break;
    }

    TBoardOutcome programmed;
    {
      TCliJob job(session.Env(), false, force, false);
      programmed = ProgramBoard(session.Chip(), *image, fallback, recorder, job, range);
    }
    const bool good = programmed.Passed();
    if (programmed.record.Failed()) {
      session.Say(programmed.record.detail + " Board " + std::to_string(board) + " (" + programmed.uuid + ") " +
                  (good ? "passed" : "failed") + " but is not in the log; the run stops.");
      return ExitFailure;
    }
    out << "Board " << board << ": " << programmed.uuid << ' ' << (good ? BoardPassed : BoardFailed) << std::endl;
    if (good) {
      ++passed;
    } else {
      ++failed;
      session.Say("board " + std::to_string(board) + ": " +
                  session.FailureLine(TCliSession::FlashHeadline(programmed.write.failure), programmed.write.failure));
    }
    if (session.Interrupted()) {
      interrupted = true;
      break;
    }
    if (count != 0 && passed >= count) break;

    ShowWaiting(session, "Take board " + std::to_string(board) + " off the jig…");
    const TPresenceWait removal = AwaitBoard(session, false, deviceFailure);
    ClearWaiting(session);
    if (removal == TPresenceWait::DeviceFailure) return session.ReportFailure(CannotReadChip, deviceFailure);
    if (removal == TPresenceWait::Interrupted) {
      interrupted = true;
      break;
    }
  }
  out << (interrupted ? "Stopped: " : "") << BoardsText(passed) << " passed, " << failed << " failed; the log is "
      << *log << "." << std::endl;
  return interrupted ? session.StoppedStatus() : ExitSuccess;
}
