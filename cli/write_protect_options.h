// --wp-gpio LINE and --wp-active-low, for every command that writes.
#pragma once

#include <optional>
#include <string>

#include "command_options.h"
#include "write_protect.h"

struct TWriteProtectOptions {
  std::optional<std::string> line;
  bool activeLow = false;

  void Bind(TCommandOptions& options);
  // The line to drive, nothing without --wp-gpio; problem says why a given one is refused.
  std::optional<TWriteProtectLine> Read(std::string& problem) const;
};
