// A check's lines as the command line prints them: one line per step with its
// mark, then the commands that mend it, indented; or one JSON object.
#pragma once

#include <string>

#include "check_lines.h"

// "✓ I2C buses: /dev/i2c-1 (...)\n    sudo modprobe i2c-dev\n".
std::string CheckReportText(const TCheckReport& report);
// {"passed": ..., "steps": [{"step", "title", "result", "seen", "mend": [...], "choose"}]}
std::string CheckReportJson(const TCheckReport& report);
