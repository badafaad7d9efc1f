/*
 * Collects the production options as plain text and turns them into one checked run. Bind ties
 * each option to its member, and once the command line is parsed, Read checks them in a fixed
 * order and stops at the first group that is wrong. RegistryPlace stands apart from Read and works
 * out where the registry is, with the log's path as a fallback.
 */
#include "production_options.h"

#include <glib.h>

#include <filesystem>

#include "custom_template.h"
#include "integer_text.h"
#include "text_files.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
// An absent option and a refused one both give nothing, so callers test the option itself before
// they ask for its count.
std::optional<int64_t> Count(const std::optional<std::string>& text, int64_t least, int64_t most) {
  if (!text) return std::nullopt;
  const std::optional<int64_t> value = ReadIntegerText(*text);
  if (!value || *value < least || *value > most) return std::nullopt;
  return value;
}
}  // namespace

void TProductionOptions::Bind(TCommandOptions& options) {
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
  options.Value("registry", 0, "FILE|URL", "The SQLite file or postgresql:// URL of the board registry", registry);
  options.Value("station", 0, "NAME", "This station's name in the registry (default the host name)", station);
}

std::optional<TProductionRun> TProductionOptions::Read(std::string& problem) const {
  TProductionRun run;
  TAllocationRequest& a = run.allocation;
  TBoardPlan& plan = run.board;
  if (serialStart) {
    const std::optional<int64_t> start = Count(serialStart, 0, INT32_MAX);
    if (!start) {
      problem = "--serial-start \"" + *serialStart + "\" is no serial number: give 0 or more.";
      return std::nullopt;
    }
    a.serialStart = *start;
  }
  // The format is parsed even when the option is absent, so the request gets a parsed format in
  // either case; "{}" is the plain number.
  const std::optional<TSerialFormat> format = TSerialFormat::Parse(serialFormat.value_or("{}"), problem);
  if (!format) return std::nullopt;
  a.serialFormat = *format;
  if (macBlock) {
    a.macBlock = ParseMacBlock(*macBlock, problem);
    if (!a.macBlock) return std::nullopt;
    // A block alone means one address for each board. This must come before --macs-per-board is
    // read, which replaces it.
    a.macsPerBoard = 1;
  }
  if (macsPerBoard) {
    const std::optional<int64_t> count = Count(macsPerBoard, 1, 0xFFFF);
    if (!macBlock) problem = "--macs-per-board needs --mac-block.";
    // Tested after the missing block, so its message wins when both are wrong: --macs-per-board 0
    // without --mac-block complains about the count.
    if (!count) problem = "--macs-per-board \"" + *macsPerBoard + "\" is no count of addresses: give 1 or more.";
    if (!macBlock || !count) return std::nullopt;
    a.macsPerBoard = static_cast<unsigned>(*count);
  }
  if (uuidFromSerial) {
    a.uuidNamespace = ParseUuidText(*uuidFromSerial);
    if (!a.uuidNamespace) {
      problem = "--uuid-from-serial \"" + *uuidFromSerial + "\" is no UUID.";
      return std::nullopt;
    }
  }
  // The request carries a way to make a UUID rather than a UUID, so none is made here.
  a.freshUuid = [] { return SystemUuid(); };
  a.station = station.value_or(g_get_host_name());
  if (customTemplate && customFrom) {
    problem = "give one of --custom-template and --custom-from.";
    return std::nullopt;
  }
  if (customIndex) {
    // The upper limit keeps the number within the 16 bits it is cast to below.
    const std::optional<int64_t> index = Count(customIndex, 0, 0xFFFE);
    if (!customTemplate && !customFrom) problem = "--custom-index needs --custom-template or --custom-from.";
    if (!index) problem = "--custom-index \"" + *customIndex + "\" is no atom number: give 0 or more.";
    if (!index || (!customTemplate && !customFrom)) return std::nullopt;
    plan.custom.index = static_cast<uint16_t>(*index);
  }
  if (customTemplate) {
    plan.custom.templateText = ReadFileText(*customTemplate);
    // An empty text means the template is accepted. The assignment replaces whatever problem held,
    // so the test below looks at this check alone.
    problem = CustomTemplateProblem(*customTemplate, plan.custom.templateText);
    if (!problem.empty()) return std::nullopt;
  }
  // An empty command stands for no --custom-from. The two sources cannot both be set here, as that
  // pair was refused above.
  plan.custom.command = customFrom.value_or("");
  return run;
}

std::string TProductionOptions::RegistryPlace(const std::optional<std::string>& log) const {
  if (registry) return *registry;
  if (!log) return DefaultRegistryName;
  // A log named without a folder has an empty parent path, which leaves the bare default name in
  // the current folder. For runs/today.csv the registry goes into runs.
  return (std::filesystem::path(*log).parent_path() / DefaultRegistryName).string();
}
