// What a check of the system found, one line per step, as both front ends show
// it: a mark, what was seen, and the exact commands that mend it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "failure_text.h"

enum class TCheckMark { Pass, Fail, Warning };

struct TCheckLine {
  std::string key;    // the step, for scripts: "buses", "hat-bus", "access", ...
  TCheckMark mark = TCheckMark::Pass;
  std::string title;  // the step in words: "I2C buses"
  std::string seen;   // what was found
  std::vector<std::string> mend;  // commands to run, in order; empty when nothing needs mending
  // A setting to choose instead (a bus, an address), worded by each front end.
  std::optional<TSetting> choose;
  std::string chooseValue;
};

struct TCheckReport {
  std::vector<TCheckLine> lines;
  bool passed = false;  // the chip answered; for pi-check every field matched
};

// "pass", "fail", "warning".
const char* CheckMarkName(TCheckMark mark);
// "✓", "✗", "⚠".
const char* CheckMarkSign(TCheckMark mark);
// One line per step, "✓ I2C buses: /dev/i2c-1 (...)", and under it, indented,
// the commands that mend it and the setting to choose, as settings words it.
std::string CheckReportText(const TCheckReport& report, TSettingWords settings);
// The setting a line advises, as settings words it: "--device 9".
std::string CheckChoiceText(const TCheckLine& line, TSettingWords settings);
