#include "check_lines.h"

const char* CheckMarkName(TCheckMark mark) {
  switch (mark) {
    case TCheckMark::Pass: return "pass";
    case TCheckMark::Fail: return "fail";
    case TCheckMark::Warning: return "warning";
  }
  return "";
}

const char* CheckMarkSign(TCheckMark mark) {
  switch (mark) {
    case TCheckMark::Pass: return "\u2713";
    case TCheckMark::Fail: return "\u2717";
    case TCheckMark::Warning: return "\u26a0";
  }
  return "";
}

std::string CheckChoiceText(const TCheckLine& line, TSettingWords settings) {
  if (!line.choose || !settings) return "";
  const std::string words = settings(*line.choose, line.chooseValue);
  // A menu names no value: the value follows it.
  return words.find(line.chooseValue) == std::string::npos ? words + ": " + line.chooseValue : words;
}

std::string CheckReportText(const TCheckReport& report, TSettingWords settings) {
  std::string text;
  for (const TCheckLine& line : report.lines) {
    text += std::string(CheckMarkSign(line.mark)) + " " + line.title + ": " + line.seen + "\n";
    for (const std::string& command : line.mend) text += "    " + command + "\n";
    if (const std::string choice = CheckChoiceText(line, settings); !choice.empty()) text += "    use " + choice + "\n";
  }
  return text;
}
