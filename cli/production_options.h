// What production is told about each board's data and where it is recorded.
#pragma once

#include <optional>
#include <string>

#include "cli_session.h"
#include "command_options.h"
#include "board_recorders.h"

struct TProductionOptions {
  std::optional<std::string> serialStart, serialFormat, macBlock, macsPerBoard, uuidFromSerial;
  std::optional<std::string> customTemplate, customFrom, customIndex, registry, station;

  void Bind(TCommandOptions& options);
  // Everything but the write-protect line, the custom template's text read; nothing
  // and why in problem for a usage error. Throws TFailed for a template that cannot be read.
  std::optional<TProductionRun> Read(std::string& problem) const;
  // --registry, or production.sqlite beside the log (in the current folder without one).
  std::string RegistryPlace(const std::optional<std::string>& log) const;
};
