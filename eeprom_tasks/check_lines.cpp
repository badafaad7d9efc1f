/*
 * Turns the lines of a check into the text a terminal shows. The report takes two passes over the
 * same lines, one to measure the compared columns and one to write, so that the heading and the
 * rows share their widths. An advised setting is worded by the caller's function, and a line
 * without one adds nothing.
 */
#include "check_lines.h"

#include <algorithm>

namespace {
// Characters, not bytes: the columns line up on a terminal.
size_t Width(const std::string& text) {
  // A UTF-8 continuation byte has the form 10xxxxxx and is not counted, so the three bytes of "✓"
  // have width 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, size_t width) {
  // The test keeps the unsigned subtraction from wrapping round when text is already wider than
  // width.
  return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}
}  // namespace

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
  const char* const field = "Field";
  const char* const pi = "The Pi";
  // The headings set the smallest widths, so a column of short values still has room for its
  // title.
  size_t titles = Width(field), pis = Width(pi);
  for (const TCheckLine& line : report.lines)
    if (line.compared) {
      titles = std::max(titles, Width(line.title));
      pis = std::max(pis, Width(line.compared->pi));
    }
  std::string text;
  bool headed = false;
  for (const TCheckLine& line : report.lines) {
    if (line.compared && !headed) {
      // The two leading spaces stand where a row has its mark and one space.
      text += "  " + Padded(field, titles) + "  " + Padded(pi, pis) + "  " + report.boardSide + "\n";
      headed = true;
    }
    text += std::string(CheckMarkSign(line.mark)) + " ";
    if (line.compared) {
      text += Padded(line.title, titles) + "  " + Padded(line.compared->pi, pis) + "  " + line.compared->board + "\n";
      if (!line.seen.empty()) text += "    " + line.seen + "\n";
    } else {
      text += line.title + ": " + line.seen + "\n";
    }
    for (const std::string& command : line.mend) text += "    " + command + "\n";
    if (const std::string choice = CheckChoiceText(line, settings); !choice.empty()) text += "    use " + choice + "\n";
    for (const std::string& cause : line.maybe) text += "    maybe " + cause + "\n";
  }
  return text;
}
