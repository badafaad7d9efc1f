// registry export [--csv|--json] [-o FILE] [filters] | registry show SERIAL|UUID|MAC: what the board registry holds.
#include <nlohmann/json.hpp>

#include <ostream>

#include "board_filter.h"
#include "command_options.h"
#include "exit_status.h"
#include "option_names.h"
#include "production_log.h"
#include "production_registry.h"
#include "registry_csv.h"
#include "text_files.h"

namespace {
std::string CsvText(const std::vector<TBoardRecord>& boards) {
  std::string text = std::string(ProductionLogHeader) + "\n";
  for (const TBoardRecord& b : boards) text += CsvLine(BoardCsvFields(b)) + "\n";
  return text;
}

// One object a line, the CSV's columns under its names; macs a list, address
// and seconds numbers.
std::string JsonLines(const std::vector<TBoardRecord>& boards) {
  std::string text;
  for (const TBoardRecord& b : boards) {
    const nlohmann::ordered_json row = {
        {"time", b.time},           {"uuid", b.uuid},
        {"result", b.result},       {"serial", b.serial},
        {"macs", b.macs},           {"station", b.station},
        {"operator", b.operatorName}, {"device", b.device},
        {"address", b.address},     {"reason", b.reason},
        {"image_sha256", b.imageSha256}, {"readback_sha256", b.readBackSha256},
        {"seconds", b.seconds},     {"note", b.note}};
    // Bytes a row holds that are not UTF-8 are shown replaced, never refused.
    text += row.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  return text;
}

std::string RowText(const TBoardRecord& b) {
  std::string text = "serial: " + b.serial + "\nuuid: " + b.uuid + "\nmacs: " + MacListText(b.macs) +
                     "\nresult: " + b.result + "\ntime: " + b.time + "\nstation: " + b.station +
                     "\noperator: " + b.operatorName + "\ndevice: " + b.device +
                     "\naddress: " + (b.address ? EepromAddressText(b.address) : "") + "\nseconds: " + SecondsText(b.seconds) +
                     "\nimage sha256: " + b.imageSha256 + "\nread back sha256: " + b.readBackSha256 + "\n";
  if (!b.reason.empty()) text += "reason: " + b.reason + "\n";
  if (!b.note.empty()) text += "note: " + b.note + "\n";
  return text;
}

struct TExportOptions {
  std::optional<std::string> since, until, station, result, serial;

  // The filter, or nothing and why in problem.
  std::optional<TBoardFilter> Filter(std::string& problem) const {
    TBoardFilter f;
    for (const auto& [text, end, option, into] :
         {std::tuple{&since, false, "--since", &f.since}, std::tuple{&until, true, "--until", &f.until}}) {
      if (!*text) continue;
      *into = ParseIsoTime(**text, end);
      if (!*into) {
        problem = std::string(option) + " \"" + **text + "\" is no ISO 8601 date or time, such as 2026-12-21 or 2026-12-21T14:00.";
        return std::nullopt;
      }
    }
    f.station = station;
    if (result && *result != BoardPassed && *result != BoardFailed) {
      problem = "--result \"" + *result + "\" is no result: give passed or failed.";
      return std::nullopt;
    }
    f.result = result;
    if (serial) {
      const size_t dots = serial->find("..");
      f.serialFrom = serial->substr(0, dots);
      if (dots != std::string::npos) f.serialTo = serial->substr(dots + 2);
      if (f.serialFrom->empty() || (f.serialTo && f.serialTo->empty())) {
        problem = "--serial \"" + *serial + "\" is no serial or range: give SERIAL or FROM..TO.";
        return std::nullopt;
      }
    }
    return f;
  }
};
}  // namespace

int RunRegistry(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> where, output;
  bool csv = false, json = false;
  TExportOptions exported;
  TCommandOptions options(
      command,
      "export writes a line for every board in the registry: CSV with the production log's columns (the default), "
      "or JSON lines with --json, to standard output or to FILE with -o (- for standard output); --since, "
      "--until, --station, --result and --serial take only the rows they match. show prints every row with "
      "this serial, UUID (either form) or MAC address. Neither ever creates a registry.");
  options.Value("registry", 0, "FILE|URL", "The SQLite file or postgresql:// URL (default production.sqlite)", where);
  options.Flag("csv", 0, "Export as CSV (the default)", csv);
  options.Flag("json", 0, "Export as JSON lines, one object a board", json);
  options.Value("output", 'o', "FILE", "Export into FILE (- for standard output)", output);
  options.Value("since", 0, "TIME", "Only boards from this ISO 8601 date or time on", exported.since);
  options.Value("until", 0, "TIME", "Only boards up to the end of this ISO 8601 date or time", exported.until);
  options.Value("station", 0, "NAME", "Only the boards of this station", exported.station);
  options.Value("result", 0, "RESULT", "Only the boards that passed, or failed", exported.result);
  options.Value("serial", 0, "FROM[..TO]", "Only this serial, or the serials from FROM to TO", exported.serial);
  int status = ExitSuccess;
  const auto operands = options.Parse(session, words, 1, 2, status);
  if (!operands) return status;
  const std::string& action = operands->front();
  if (action != "export" && action != "show")
    return session.UsageError(command.name, "registry: \"" + action + "\" is neither export nor show.");
  const bool filtered = exported.since || exported.until || exported.station || exported.result || exported.serial;
  if (action == "export" && operands->size() != 1)
    return session.UsageError(command.name, "registry export: takes no operand.");
  if (action == "export" && csv && json)
    return session.UsageError(command.name, "registry export: give one of --csv and --json.");
  if (action == "show" && (output || csv || json || filtered))
    return session.UsageError(command.name, std::string("registry show: ") +
                                                (output ? "-o" : csv ? "--csv" : json ? "--json" : "a filter") +
                                                " goes with export.");
  if (action == "show" && operands->size() != 2)
    return session.UsageError(command.name, "registry show: give a serial, a UUID or a MAC address.");
  std::string problem;
  const std::optional<TBoardFilter> filter = exported.Filter(problem);
  if (!filter) return session.UsageError(command.name, "registry export: " + problem);

  const std::string place = where.value_or(DefaultRegistryName);
  try {
    // A mistyped name is said so, never made into an empty registry that holds no board.
    const auto registry = OpenRegistry(place, TRegistryOpening::MustExist);
    if (action == "show") {
      const std::vector<TBoardRecord> rows = registry->Find((*operands)[1]);
      if (rows.empty()) {
        session.Say("No board in the registry " + RegistryText(place) + " has the serial, UUID or MAC " +
                    (*operands)[1] + ".");
        return ExitFailure;
      }
      std::string text;
      for (const TBoardRecord& row : rows) text += (text.empty() ? "" : "\n") + RowText(row);
      session.Env().out << text << std::flush;
      return ExitSuccess;
    }
    std::vector<TBoardRecord> boards;
    for (TBoardRecord& board : registry->Boards())
      if (filter->Matches(board)) boards.push_back(std::move(board));
    const std::string text = json ? JsonLines(boards) : CsvText(boards);
    if (output && *output != "-")
      WriteOutputText(*output, text);
    else
      session.Env().out << text << std::flush;
  } catch (const TRegistryError& error) {
    session.Say(error.what());
    return ExitFailure;
  } catch (const TFailed& failed) {
    session.Say(failed.failure.detail);
    return ExitFailure;
  }
  return ExitSuccess;
}
