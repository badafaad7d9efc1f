// How a wrong command line is answered.
#pragma once

#include <iosfwd>
#include <string>

// "zorvane-cli: text" and the way to the help of command (the program's when
// empty), on err; returns ExitUsage.
int ReportUsageError(std::ostream& err, const std::string& command, const std::string& text);
