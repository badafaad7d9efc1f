/*
 * Splits the command line with GLib's shell rules, then runs the words with the board's values in
 * the environment and turns the outcome into one warning text. BoardCommandWords comes first; its
 * result is the argv for RunBoardCommand.
 */
#include "board_command.h"

#include <glib.h>

#include "bounded_command.h"

std::optional<std::vector<std::string>> BoardCommandWords(const std::string& command, std::string& why) {
  gint count = 0;
  gchar** words = nullptr;
  GError* error = nullptr;
  // GLib also reports an error for a text without words, so argv has at least one word on success.
  // Quotes group but nothing is expanded: lp "$A b" gives lp and $A b.
  if (!g_shell_parse_argv(command.c_str(), &count, &words, &error)) {
    why = error->message;
    g_error_free(error);
    return std::nullopt;
  }
  std::vector<std::string> argv(words, words + count);
  g_strfreev(words);
  return argv;
}

// argv must not be empty, since front() names the command in the messages.
std::string RunBoardCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                            const TBoardCommandValues& values) {
  TBoundedCommand command;
  command.argv = argv;
  command.environment = {{"ZORVANE_RESULT", values.result},
                         {"ZORVANE_SERIAL", values.serial},
                         {"ZORVANE_MACS", values.macs},
                         {"ZORVANE_UUID", values.uuid},
                         {"ZORVANE_REASON", values.reason}};
  command.timeout = timeout;
  command.overflowEnds = false;  // what it prints is not wanted
  const TCommandRun run = RunBoundedCommand(command);
  const std::string named = "the command after the board, " + argv.front() + ",";
  switch (run.end) {
    case TCommandEnd::NotStarted: return named + " could not be started: " + run.errorLine;
    case TCommandEnd::TimedOut:
      return named + " did not finish within " + std::to_string(timeout.count() / 1000) + " s and was ended";
    // These ends are judged together below by Succeeded().
    case TCommandEnd::Overflowed:
    case TCommandEnd::Stopped:
    case TCommandEnd::Exited:
    case TCommandEnd::Killed: break;
  }
  if (run.Succeeded()) return "";
  return named + " failed (" + ExitText(run) + ")" + (run.errorLine.empty() ? "" : ": " + run.errorLine);
}
