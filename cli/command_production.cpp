// production FILE [--log CSV] [--count N] [--range RANGE] [board data, registry, WP options]: the jig loop.
#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "board_recorders.h"
#include "production_options.h"
#include "write_protect_options.h"

namespace {
// After the result of a board the registry could not take.
constexpr const char* NotRecorded = "-not-recorded";

// A line on the terminal while the board is taken off; nothing on a pipe.
void ShowWaiting(TCliSession& session, const std::string& text) {
  if (session.Env().errIsTerminal) session.Env().err << "\r\033[K" << text << std::flush;
}

void ClearWaiting(TCliSession& session) {
  if (session.Env().errIsTerminal) session.Env().err << "\r\033[K" << std::flush;
}

// Rows a station left "programming" (it stopped, or lost the registry, after
// the board's allocation): such a board may be written, unrecorded.
constexpr size_t UnfinishedShown = 10;

void SayUnfinished(TCliSession& session, const std::string& place, const std::vector<TBoardRecord>& rows) {
  for (size_t i = 0; i < std::min(rows.size(), UnfinishedShown); ++i)
    session.Say("The registry " + RegistryText(place) + " holds board " + rows[i].serial + " of station " +
                rows[i].station + ", left \"" + BoardInProgress + "\" since " + rows[i].time +
                ": it may be written; check it.");
  if (rows.size() > UnfinishedShown)
    session.Say("… and " + std::to_string(rows.size() - UnfinishedShown) + " more boards left \"" +
                BoardInProgress + "\".");
}

std::string Seconds(std::chrono::microseconds span) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(span.count()) / 1e6);
  return text;
}
}  // namespace

int RunProduction(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> log, countText;
  bool force = false;
  TProductionOptions boardOptions;
  TWriteProtectOptions wpOptions;
  TCommandOptions options(
      command,
      "Programs boards one after the other on a jig. It waits for a chip to answer at the address (a board "
      "put on the jig) for half a second without a break, takes the board's serial number, MAC addresses and "
      "UUID from the registry, puts them into FILE, flashes and verifies FILE's own bytes (all of the chip with "
      "--range chip), records the result (and appends "
      "time,uuid,result to the CSV log, when given) before the next board, prints a line for the board, then "
      "waits for the board to be taken off. A failed board is recorded as failed, its serial and MACs never "
      "handed out again, and the loop goes on. Ctrl-C stops after the board in progress.");
  options.Value("log", 0, "CSV", "Also append a line for each board to this CSV log", log);
  options.Value("count", 0, "N", "Stop after N boards that passed", countText);
  options.Flag("force", 0, "Program an image with problems; flash onto a chip whose contents repeat", force);
  boardOptions.Bind(options);
  wpOptions.Bind(options);
  // A board fresh from the reel is blank, and the Pi reads nothing after the image.
  TFlashRange range = frContent;
  options.Range(range);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 1, status);
  if (!operands) return status;
  int64_t count = 0;  // 0: until Ctrl-C
  if (countText) {
    const std::optional<int64_t> value = ReadIntegerText(*countText);
    if (!value || *value < 1)
      return session.UsageError(command.name,
                                "production: --count \"" + *countText + "\" is no number of boards: give 1 or more.");
    count = *value;
  }
  const std::optional<TWriteProtectPlan> wp = wpOptions.Plan(session, command.name, status);
  if (!wp) return status;
  std::string problem;
  std::optional<TProductionRun> run;
  try {
    run = boardOptions.Read(problem);
  } catch (const TFailed& failed) {
    session.Say("Nothing was written: " + failed.failure.detail);
    return ExitFailure;
  }
  if (!run) return session.UsageError(command.name, "production: " + problem);
  TBoardPlan& plan = run->board;
  plan.writeProtect = *wp;
  plan.fallback = FamilyOf(session.Layout());
  plan.range = range;

  const std::string& file = operands->front();
  const std::optional<TEpromBuffer> image = LoadWholeImage(session, file, force, "flash");
  if (!image) return ExitFailure;
  if (!PassesLint(session, *image, InputName(file), force)) return ExitFailure;
  if (const TFailure refused = BoardImageFailure(*image, plan.fallback); refused.Failed()) {
    session.Say("Nothing was written: " + InputName(file) + " cannot take a UUID for each board: " + refused.detail);
    return ExitFailure;
  }
  // Opened before the first board: a board flashed must never miss its line.
  std::optional<TProductionLog> productionLog;
  if (log)
    if (const TFailure opened = Attempt([&] { productionLog.emplace(*log); }); opened.Failed()) {
      session.Say(opened.detail + " Nothing was written.");
      return ExitFailure;
    }
  std::unique_ptr<TProductionRegistry> registry;
  const std::string place = boardOptions.RegistryPlace(log);
  try {
    registry = OpenRegistry(place);
    SayUnfinished(session, place, registry->Unfinished());
  } catch (const TRegistryError& error) {
    session.Say(std::string("Nothing was written: ") + error.what());
    return ExitFailure;
  }

  TRegistryRecorder recorder(*registry, run->allocation, productionLog ? &*productionLog : nullptr);
  std::ostream& err = session.Env().err;
  TClock& clock = *session.Env().clock;
  const std::string waiting = "Waiting for a board on " + session.Place().devicePath + " at " +
                              EepromAddressText(session.Place().address) + "…";
  int passed = 0, failed = 0, unrecorded = 0;
  bool interrupted = false, stopped = false, logged = false;
  TFailure deviceFailure;
  for (int board = 1;; ++board) {
    err << waiting << std::endl;
    const TPresenceWait arrival = AwaitBoard(session, true, deviceFailure);
    if (arrival == TPresenceWait::DeviceFailure) return session.ReportFailure(CannotReadChip, deviceFailure);
    if (arrival == TPresenceWait::Interrupted) {
      interrupted = true;
      break;
    }

    const std::chrono::microseconds start = clock.Now();
    TBoardOutcome outcome;
    {
      TCliJob job(session.Env(), false, force, TCliStop::BeforeFirstWrite);
      outcome = ProgramBoard(session.Chip(), *image, plan, recorder, job);
    }
    // Not written: the board takes nothing, and the run ends as stopped.
    if (outcome.StoppedUnwritten()) {
      if (outcome.record.Failed())
        session.Say(outcome.record.detail + " Board " + outcome.board.serial + " was not written.");
      interrupted = true;
      break;
    }
    if (!outcome.allocated) {
      session.Say(outcome.setup.detail + " The run stops before board " + std::to_string(board) + ".");
      stopped = true;
      break;
    }
    const bool recorded = !outcome.record.Failed();
    const std::string result = std::string(outcome.Passed() ? BoardPassed : BoardFailed) + (recorded ? "" : NotRecorded);
    logged = log.has_value();
    err << "Board " << board << ": " << outcome.board.serial << ' ' << outcome.uuid << ' ' << result << ' '
        << Seconds(clock.Now() - start) << std::endl;
    if (outcome.Passed()) {
      ++(recorded ? passed : unrecorded);
    } else {
      ++failed;
      const TFailure& write = outcome.write.failure;
      // A board that could not be set up was never written: its cause alone says it.
      session.Say("board " + std::to_string(board) + ": " +
                  (outcome.setup.Failed() ? outcome.setup.detail
                                          : session.FailureLine(TCliSession::FlashHeadline(write), write)));
    }
    if (!recorded) {
      session.Say(outcome.record.detail + " Board " + outcome.board.serial + " " +
                  (outcome.Passed() ? BoardPassed : BoardFailed) + " but is not recorded; the run stops.");
      stopped = true;
      break;
    }
    if (outcome.StopsRun()) {
      session.Say("The run stops: the next board would fail the same way.");
      stopped = true;
      break;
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
  err << (interrupted ? "Stopped: " : "") << passed << " good, " << failed << " failed"
      << (unrecorded > 0 ? ", " + std::to_string(unrecorded) + " " + BoardPassed + NotRecorded : "") << (logged ? "; the log is " + *log : "") << "." << std::endl;
  if (interrupted) return session.StoppedStatus();
  return failed > 0 || stopped ? ExitFailure : ExitSuccess;
}
