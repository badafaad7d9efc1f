/*
 * Runs a shell command for one board and returns what it printed as bytes. The board's values go
 * in through the environment, RunBoundedCommand applies the limits, and each way of ending becomes
 * either an exception or the result. TCustomCommandStopped derives from TBoardDataError, so a
 * caller that tells them apart must catch it first.
 */
#include "custom_command.h"

#include "bounded_command.h"
#include "mac_block.h"
#include "uuid_text.h"

std::vector<uint8_t> RunCustomCommand(const std::string& command, const TBoardData& board,
                                      const TCustomCommandLimits& limits) {
  TBoundedCommand bounded;
  bounded.argv = {"/bin/sh", "-c", command};
  // Passed as variables, the values are not spliced into the text the shell parses. A board
  // without addresses gets an empty ZORVANE_MAC, as front() needs an element.
  bounded.environment = {{"ZORVANE_SERIAL", board.serial},
                         {"ZORVANE_MAC", board.macs.empty() ? "" : board.macs.front()},
                         {"ZORVANE_MACS", MacListText(board.macs)},
                         {"ZORVANE_UUID", CanonicalUuidText(board.uuid)}};
  bounded.timeout = limits.timeout;
  bounded.maxOutput = limits.maxBytes;
  bounded.stop = limits.stop;
  const TCommandRun run = RunBoundedCommand(bounded);

  const std::string named = "The command \"" + command + "\" for board " + board.serial;
  switch (run.end) {
    case TCommandEnd::NotStarted: throw TBoardDataError(named + " could not be started: " + run.errorLine + ".");
    case TCommandEnd::Stopped: throw TCustomCommandStopped(named + " was ended: the run was asked to stop.");
    case TCommandEnd::TimedOut:
      throw TBoardDataError(named + " did not finish within " + std::to_string(limits.timeout.count() / 1000) +
                            " s (--custom-timeout), and was ended.");
    case TCommandEnd::Overflowed:
      throw TBoardDataError(named + " printed more than the " + std::to_string(limits.maxBytes) +
                            " bytes the chip has room for in the custom atom.");
    case TCommandEnd::Exited:
    case TCommandEnd::Killed: break;
  }
  // Only Exited and Killed get this far, the two endings for which ExitText has a code.
  if (!run.Succeeded())
    throw TBoardDataError(named + " failed (" + ExitText(run) + ")" +
                          (run.errorLine.empty() ? "" : ": " + run.errorLine) + ".");
  if (run.output.empty()) throw TBoardDataError(named + " printed nothing for the custom atom.");
  // Bytes are taken unchanged, so the newline that echo adds becomes data too.
  return std::vector<uint8_t>(run.output.begin(), run.output.end());
}
