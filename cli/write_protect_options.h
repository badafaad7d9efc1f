// --wp-gpio LINE and --wp-active-low, for every command that writes.
#pragma once

#include <optional>
#include <string>

#include "cli_session.h"
#include "command_options.h"
#include "unprotected_write.h"
#include "write_protect.h"

struct TWriteProtectOptions {
  std::optional<std::string> line;
  bool activeLow = false;

  void Bind(TCommandOptions& options);
  // The line to drive, nothing without --wp-gpio; problem says why a given one is refused.
  std::optional<TWriteProtectLine> Read(std::string& problem) const;
  // The line of the session's GPIO lines; nothing after a usage error, whose status is then in status.
  std::optional<TWriteProtectPlan> Plan(TCliSession& session, const std::string& command, int& status) const;
};
