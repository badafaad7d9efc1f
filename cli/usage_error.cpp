/*
 * Writes the complaint and a pointer to the help: for the command "flash" the second line is Try
 * 'zorvane-cli flash --help'.
 */
#include "usage_error.h"

#include <ostream>

#include "exit_status.h"
#include "global_options.h"

int ReportUsageError(std::ostream& err, const std::string& command, const std::string& text) {
  err << ProgramName << ": " << text << "\nTry '" << ProgramName << (command.empty() ? "" : " " + command)
      << " --help'." << std::endl;
  return ExitUsage;
}
