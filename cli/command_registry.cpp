// registry export --csv [-o FILE] | registry show SERIAL|UUID|MAC: what the board registry holds.
#include <ostream>

#include "command_options.h"
#include "exit_status.h"
#include "production_log.h"
#include "production_registry.h"
#include "text_files.h"

namespace {
std::string CsvText(const std::vector<TBoardRecord>& boards) {
  std::string text = std::string(ProductionLogHeader) + "\n";
  for (const TBoardRecord& b : boards) text += b.time + "," + b.uuid + "," + b.result + "\n";
  return text;
}

std::string RowText(const TBoardRecord& b) {
  return "serial: " + b.serial + "\nuuid: " + b.uuid + "\nmacs: " + MacListText(b.macs) + "\nresult: " + b.result +
         "\ntime: " + b.time + "\nstation: " + b.station + "\nimage sha256: " + b.imageSha256 + "\n";
}
}  // namespace

int RunRegistry(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> where, output;
  bool csv = false;
  TCommandOptions options(
      command,
      "export --csv writes the CSV a production log holds (time,uuid,result), a line for every board in the "
      "registry, to standard output or to FILE with -o. show prints the row of the board with this serial, "
      "UUID (either form) or MAC address.");
  options.Value("registry", 0, "FILE|URL", "The SQLite file or postgresql:// URL (default production.sqlite)", where);
  options.Flag("csv", 0, "Export as CSV", csv);
  options.Value("output", 'o', "FILE", "Export into FILE", output);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 2, status);
  if (!operands) return status;
  const std::string& action = operands->front();
  if (action == "export" && operands->size() != 1)
    return session.UsageError(command.name, "registry export: takes no operand.");
  if (action == "export" && !csv) return session.UsageError(command.name, "registry export: give --csv.");
  if (action == "show" && output) return session.UsageError(command.name, "registry show: -o goes with export.");
  if (action == "show" && operands->size() != 2)
    return session.UsageError(command.name, "registry show: give a serial, a UUID or a MAC address.");
  if (action != "export" && action != "show")
    return session.UsageError(command.name, "registry: \"" + action + "\" is neither export nor show.");

  const std::string place = where.value_or(DefaultRegistryName);
  try {
    const auto registry = OpenRegistry(place);
    if (action == "show") {
      const std::optional<TBoardRecord> board = registry->Find((*operands)[1]);
      if (!board) {
        session.Say("No board in the registry " + RegistryText(place) + " has the serial, UUID or MAC " + (*operands)[1] + ".");
        return ExitFailure;
      }
      session.Env().out << RowText(*board) << std::flush;
    } else if (output) {
      WriteOutputText(*output, CsvText(registry->Boards()));
    } else {
      session.Env().out << CsvText(registry->Boards()) << std::flush;
    }
  } catch (const TRegistryError& error) {
    session.Say(error.what());
    return ExitFailure;
  } catch (const TFailed& failed) {
    session.Say(failed.failure.detail);
    return ExitFailure;
  }
  return ExitSuccess;
}
