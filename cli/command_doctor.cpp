// doctor [--json] [--root DIR]: the way to the chip, step by step, and what mends it.
#include <ostream>

#include "check_report.h"
#include "command_options.h"
#include "connection_check.h"
#include "exit_status.h"
#include "write_protect_options.h"

// Collects the options into one TConnectionRequest, lets CheckConnection do the walk, and turns
// its report into text or JSON and an exit status.
int RunDoctor(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TCommandOptions options(command,
                          "Walks the way to the EEPROM: the I2C buses and their adapters, the i2c-dev module, the "
                          "HAT's ID bus (bus 0, or bus 9), access to its device, a kernel driver on 0x50 to 0x57, "
                          "which addresses of a HAT+ stack answer (a one-byte read, never a write), with --wp-gpio "
                          "the write-protect line, and the boot configuration. One line per step, with the command that mends it. The exit status is 0 "
                          "when the chip answered, 1 when it did not.");
  bool json = false;
  options.Flag("json", 0, "Print the same as one JSON object", json);
  options.Root();
  std::optional<std::string> wpLine;
  options.Value("wp-gpio", 0, "LINE", "Look at this write-protect line too (GPIO26, or gpiochip0:26): there and free",
                wpLine);
  int status = ExitSuccess;
  // No operands are taken (0 to 0), so the result is only tested for being there; status already
  // holds the reason when it is not.
  if (!options.Parse(session, words, 0, 0, status)) return status;
  TWriteProtectOptions wp;
  // wpLine is filled by Parse, so it can be copied only after it. An absent --wp-gpio stays an
  // empty optional.
  wp.line = wpLine;
  const std::optional<TWriteProtectPlan> plan = wp.Plan(session, command.name, status);
  // An empty plan means the options were refused, with the exit status left in status.
  if (!plan) return status;

  TConnectionRequest request;
  // Read after Parse, which puts the --root folder into the session.
  request.root = session.Env().root;
  // Without a device on the command line the request keeps its own default path, rather than
  // passing the session's as if it had been chosen.
  if (session.DeviceGiven()) request.devicePath = session.Place().devicePath;
  request.address = session.Place().address;
  request.user = session.Env().user;
  request.writeProtect = *plan;
  const TCheckReport report = CheckConnection(request, session.Env().device, session.Env().clock);
  session.Env().out << (json ? CheckReportJson(report) : CheckReportText(report)) << std::flush;
  return report.passed ? ExitSuccess : ExitFailure;
}
