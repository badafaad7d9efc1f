/*
 * Renders a check's report for the command line, as text or JSON, with settings spelled as
 * command-line options.
 */
#include "check_report.h"

#include <nlohmann/json.hpp>

#include "cli_session.h"

namespace {
using Json = nlohmann::ordered_json;

std::string Choice(const TCheckLine& line) { return CheckChoiceText(line, TCliSession::OptionText); }
}  // namespace

std::string CheckReportText(const TCheckReport& report) { return CheckReportText(report, TCliSession::OptionText); }

std::string CheckReportJson(const TCheckReport& report) {
  Json steps = Json::array();
  for (const TCheckLine& line : report.lines) {
    Json step = {{"step", line.key}, {"title", line.title}, {"result", CheckMarkName(line.mark)},
                 {"seen", line.seen}, {"mend", line.mend}};
    // The five keys above are in each step; choose, pi, board and maybe appear only where the line
    // has them.
    if (line.choose) step["choose"] = Choice(line);
    if (line.compared) {
      step["pi"] = line.compared->pi;
      step["board"] = line.compared->board;
    }
    if (!line.maybe.empty()) step["maybe"] = line.maybe;
    steps.push_back(step);
  }
  // With replace, bytes that are not UTF-8 come out as U+FFFD; the default handler would throw.
  return Json{{"passed", report.passed}, {"steps", steps}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
