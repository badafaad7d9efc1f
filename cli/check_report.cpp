#include "check_report.h"

#include <nlohmann/json.hpp>

#include "cli_session.h"

namespace {
using Json = nlohmann::ordered_json;

std::string Choice(const TCheckLine& line) {
  return line.choose ? TCliSession::OptionText(*line.choose, line.chooseValue) : "";
}
}  // namespace

std::string CheckReportText(const TCheckReport& report) {
  std::string text;
  for (const TCheckLine& line : report.lines) {
    text += std::string(CheckMarkSign(line.mark)) + " " + line.title + ": " + line.seen + "\n";
    for (const std::string& command : line.mend) text += "    " + command + "\n";
    if (line.choose) text += "    give " + Choice(line) + "\n";
  }
  return text;
}

std::string CheckReportJson(const TCheckReport& report) {
  Json steps = Json::array();
  for (const TCheckLine& line : report.lines) {
    Json step = {{"step", line.key}, {"title", line.title}, {"result", CheckMarkName(line.mark)},
                 {"seen", line.seen}, {"mend", line.mend}};
    if (line.choose) step["choose"] = Choice(line);
    steps.push_back(step);
  }
  return Json{{"passed", report.passed}, {"steps", steps}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
