// erase [--yes]: the chip filled with 0xFF.
#include <ostream>

#include "chip_change_text.h"
#include "chip_tasks.h"
#include "cli_job.h"
#include "command_options.h"
#include "exit_status.h"
#include "write_consent.h"
#include "write_protect_options.h"

// Settles options, write protection and consent in that order before the chip is written. Each of
// these steps can end the command with its own exit status.
int RunErase(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  bool yes = false;
  TCommandOptions options(command,
                          "Fills the chip with 0xFF, skipping pages already blank, then reads it back and compares. "
                          "Asks first on a terminal; without one, --yes is needed. Ctrl-C stops after the page in "
                          "progress and says what changed.");
  options.Flag("yes", 'y', "Erase without asking", yes);
  TWriteProtectOptions wpOptions;
  wpOptions.Bind(options);
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;
  const std::optional<TWriteProtectPlan> wp = wpOptions.Plan(session, command.name, status);
  if (!wp) return status;
  const bool canAsk = CanAsk(session);
  // An empty result means go on; otherwise it holds the exit status to return.
  if (const std::optional<int> refused = RefusedWrite(session, yes, canAsk, "Erase " + session.EepromText() + "?"))
    return *refused;
  TWriteOutcome erased;
  {
    // The job lives only in this block, so it is gone before the outcome is printed.
    TCliJob job(session.Env(), canAsk, false);
    // The erase is handed over as a function, so that UnprotectedWrite can do what the plan asks
    // around it.
    erased = UnprotectedWrite(*wp, [&] { return EraseChip(session.Chip(), job); });
  }
  // A verify mismatch means the pages were written but read back different, so it gets another
  // headline than an erase that could not be carried out.
  if (erased.failure.Failed())
    return session.ReportFailure(erased.failure.kind == TFailureKind::VerifyMismatch ? ChipLacksImage : CannotEraseChip,
                                 erased.failure);
  session.Env().out << "Done, verified." << ChangeText(erased.written) << std::endl;
  return ExitSuccess;
}
