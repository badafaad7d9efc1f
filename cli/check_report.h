// A check's lines as the command line prints them, the settings named as options.
#pragma once

#include <string>

#include "check_lines.h"

std::string CheckReportText(const TCheckReport& report);
// {"passed": ..., "steps": [{"step", "title", "result", "seen", "mend": [...], "choose"}]}
std::string CheckReportJson(const TCheckReport& report);
