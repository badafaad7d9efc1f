/*
 * Carries production's options from typed text into a TProductionRequest and words the request's
 * problems in terms of those options. Bind registers the options, and after parsing Fill converts
 * them, checking only that numbers are numbers and that the serial options do not exclude each
 * other. Bounds and other dependencies are left to the request's own check, whose TRequestProblem
 * names fields rather than options; RequestProblemText maps those back through OptionOf, so the
 * user reads the names they typed.
 */
#include "production_options.h"

#include "integer_text.h"

namespace {
// Several names differ from their field's, such as SerialSource for --serial-from, so a renamed
// option has to be changed here as well as in Bind and Fill. Image maps to FILE, which is an
// argument and not an option. The switch has no default, which lets a compiler warn about a field
// without a case.
const char* OptionOf(TRequestField field) {
  switch (field) {
    case TRequestField::Image: return "FILE";
    case TRequestField::SerialStart: return "--serial-start";
    case TRequestField::SerialFormat: return "--serial-format";
    case TRequestField::SerialSource: return "--serial-from";
    case TRequestField::MacBlock: return "--mac-block";
    case TRequestField::MacsPerBoard: return "--macs-per-board";
    case TRequestField::UuidNamespace: return "--uuid-from-serial";
    case TRequestField::CustomTemplate: return "--custom-template";
    case TRequestField::CustomCommand: return "--custom-from";
    case TRequestField::CustomIndex: return "--custom-index";
    case TRequestField::CustomTimeout: return "--custom-timeout";
    case TRequestField::OnBoardCommand: return "--on-board";
    case TRequestField::OnBoardTimeout: return "--on-board-timeout";
    case TRequestField::WriteProtectLine: return "--wp-gpio";
    case TRequestField::Registry: return "--registry";
    case TRequestField::Log: return "--log";
    case TRequestField::Settle: return "--settle";
    case TRequestField::Count: return "--count";
  }
  return "";
}

// A number as typed; the request's check holds its bounds.
bool Number(const std::optional<std::string>& text, const char* option, std::optional<int64_t>& into,
            std::string& problem) {
  // An option not given is a success and leaves into as it was, so a value already in the request
  // stays.
  if (!text) return true;
  into = ReadIntegerText(*text);
  // The message quotes the text as typed, for example: --count "x" is no number.
  if (!into) problem = std::string(option) + " \"" + *text + "\" is no number.";
  return into.has_value();
}
}  // namespace

void TProductionOptions::Bind(TCommandOptions& options) {
  options.Value("log", 0, "CSV", "Also append a line for each board to this CSV log", log);
  options.Value("count", 0, "N", "Stop after N boards that passed", count);
  options.Value("serial-start", 0, "N", "The first serial number, when the registry has handed out none as high",
                serialStart);
  options.Value("serial-format", 0, "FORMAT", "The serial as text: {} the number, {:06} six digits (default {})",
                serialFormat);
  options.Value("mac-block", 0, "MAC/BITS", "Hand out MAC addresses from this block, e.g. 02:12:34:00:00:00/24",
                macBlock);
  options.Value("macs-per-board", 0, "K", "MAC addresses for each board (default 1)", macsPerBoard);
  options.Value("uuid-from-serial", 0, "NAMESPACE", "Each board's UUID from its serial in this namespace UUID",
                uuidFromSerial);
  options.Value("custom-template", 0, "FILE",
                "Add a custom atom from FILE, with {serial} {mac} {macs} {uuid} {date} filled in", customTemplate);
  options.Value("custom-from", 0, "COMMAND", "Add a custom atom of what COMMAND prints for each board", customFrom);
  options.Value("custom-index", 0, "N", "Replace custom atom N (from 0) rather than add one", customIndex);
  options.Value("custom-timeout", 0, "SECONDS",
                "End COMMAND and fail the board when it runs longer than SECONDS (default 10)", customTimeout);
  options.Value("serial-from", 0, "-|FILE",
                "Each board's serial from the next line of standard input (a barcode scanner) or FILE, not counted",
                serialFrom);
  options.Value("on-board", 0, "COMMAND",
                "Run COMMAND (no shell) after each board, with ZORVANE_RESULT, ZORVANE_SERIAL, ZORVANE_MACS, "
                "ZORVANE_UUID and ZORVANE_REASON set; its failure is a warning",
                onBoard);
  options.Value("on-board-timeout", 0, "SECONDS", "End the --on-board COMMAND after SECONDS (default 30)",
                onBoardTimeout);
  options.Value("registry", 0, "FILE|URL", "The SQLite file or postgresql:// URL of the board registry", registry);
  options.Flag("new-registry", 0, "Create the registry --registry names when it does not exist", newRegistry);
  options.Value("station", 0, "NAME", "This station's name in the registry (default the host name)", station);
  options.Value("operator", 0, "NAME", "The operator's name in the registry (default the user's)", operatorName);
  options.Value("settle", 0, "MS",
                "A board counts as placed, or taken off, after answering (or not) for MS milliseconds (default 10)",
                settle);
}

// Can return false with the request partly filled, since some numbers are written straight into
// it, so the request is only fit for use after true.
bool TProductionOptions::Fill(TProductionRequest& r, std::string& problem) const {
  // These go through locals first: start and settleMs reach the request only when given, so its
  // own defaults otherwise stay, and settleMs still has to become a duration.
  std::optional<int64_t> start, settleMs, index;
  // The chain stops at the first text that is no number, so problem describes one option, the
  // first in this order.
  if (!Number(serialStart, "--serial-start", start, problem) || !Number(macsPerBoard, "--macs-per-board", r.macsPerBoard, problem) ||
      !Number(customIndex, "--custom-index", index, problem) ||
      !Number(customTimeout, "--custom-timeout", r.customTimeout, problem) || !Number(settle, "--settle", settleMs, problem) ||
      !Number(count, "--count", r.count, problem) ||
      !Number(onBoardTimeout, "--on-board-timeout", r.onBoardTimeout, problem))
    return false;
  // Scanned serials and counted ones exclude each other. When both --serial-start and
  // --serial-format stand beside --serial-from, the message names --serial-start.
  if (serialFrom && (serialStart || serialFormat)) {
    problem = std::string("give one of --serial-from and ") + (serialStart ? "--serial-start." : "--serial-format.");
    return false;
  }
  // Only the fact that serials are scanned goes into the request; where they come from, "-" or a
  // file, stays in serialFrom.
  r.serialsScanned = serialFrom.has_value();
  r.onBoardCommand = onBoard.value_or("");
  if (start) r.serialStart = *start;
  if (settleMs) r.settle = std::chrono::milliseconds(*settleMs);
  r.customIndex = index;
  // The default "{}" prints the plain number. In the fields around it that fall back to an empty
  // string, an option given as empty looks the same as one not given, while log and registry are
  // handed over as they are and keep that difference.
  r.serialFormat = serialFormat.value_or("{}");
  r.macBlock = macBlock.value_or("");
  r.uuidNamespace = uuidFromSerial.value_or("");
  r.customTemplate = customTemplate.value_or("");
  r.customCommand = customFrom.value_or("");
  r.log = log;
  r.registry = registry;
  r.createRegistry = newRegistry;
  r.station = station.value_or("");
  r.operatorName = operatorName.value_or("");
  return true;
}

std::string RequestProblemText(const TRequestProblem& problem) {
  const std::string option = OptionOf(problem.field);
  switch (problem.kind) {
    case TRequestProblemKind::BadValue:
      // A detail about a value as typed starts with it; one that names it itself stands alone.
      return problem.detail.rfind('"', 0) == 0 ? option + " " + problem.detail : problem.detail;
    case TRequestProblemKind::Needs:
      // A custom index can be satisfied by either of two options, but a problem has room for one
      // other field, so this case is worded by hand.
      if (problem.field == TRequestField::CustomIndex) return option + " needs --custom-template or --custom-from.";
      // For example, field MacsPerBoard with other MacBlock reads "--macs-per-board needs
      // --mac-block."
      return option + " needs " + OptionOf(problem.other) + ".";
    case TRequestProblemKind::OneOf: return "give one of " + option + " and " + OptionOf(problem.other) + ".";
  }
  return "";
}
