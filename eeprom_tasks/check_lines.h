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
  // Why it may be so: each a cause, with what mends it.
  std::vector<std::string> maybe;
  // A field compared: what the firmware published, and the board's own value.
  struct TCompared {
    std::string pi, board;
  };
  std::optional<TCompared> compared;
};

struct TCheckReport {
  std::vector<TCheckLine> lines;
  bool passed = false;  // the chip answered; for pi-check every field matched
  std::string boardSide;  // the compared fields' other column: "The chip", "The image"
};

// "pass", "fail", "warning".
const char* CheckMarkName(TCheckMark mark);
// "✓", "✗", "⚠".
const char* CheckMarkSign(TCheckMark mark);
// One line per step, "✓ I2C buses: /dev/i2c-1 (...)", and under it, indented,
// the commands that mend it, the setting to choose, as settings words it, and
// the causes it may have. Compared fields are a table: the field, the Pi's
// value and the board's, in columns under a heading.
std::string CheckReportText(const TCheckReport& report, TSettingWords settings);
// The setting a line advises, as settings words it: "--device 9".
std::string CheckChoiceText(const TCheckLine& line, TSettingWords settings);
