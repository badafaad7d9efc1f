// What production is told about each board's data and where it is recorded:
// the options, read into the production run's request, and the request's
// problems worded with the options' names.
#pragma once

#include <optional>
#include <string>

#include "command_options.h"
#include "production_run.h"

struct TProductionOptions {
  std::optional<std::string> serialStart, serialFormat, macBlock, macsPerBoard, uuidFromSerial;
  std::optional<std::string> customTemplate, customFrom, customIndex, customTimeout, registry, station, operatorName, settle;
  std::optional<std::string> log, count, serialFrom, onBoard, onBoardTimeout;
  bool newRegistry = false;

  void Bind(TCommandOptions& options);
  // Into request; false and why in problem for a number that is none.
  bool Fill(TProductionRequest& request, std::string& problem) const;
};

// The request's problem as a usage error's text, naming the options.
std::string RequestProblemText(const TRequestProblem& problem);
