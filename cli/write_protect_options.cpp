/*
 * Reads the two write-protect options into the GPIO line to drive while a chip is written. Plan
 * calls Read, reports its problem as a usage error, and joins the line with the session's GPIO
 * access.
 */
#include "write_protect_options.h"

void TWriteProtectOptions::Bind(TCommandOptions& options) {
  options.Value("wp-gpio", 0, "LINE",
                "Drive this GPIO line (GPIO26, or gpiochip0:26) to unprotect the chip while writing and verifying",
                line);
  options.Flag("wp-active-low", 0, "The board's WP pin protects when low: drive it high to write", activeLow);
}

std::optional<TWriteProtectPlan> TWriteProtectOptions::Plan(TCliSession& session, const std::string& command,
                                                           int& status) const {
  std::string problem;
  std::optional<TWriteProtectLine> wp = Read(problem);
  // An empty line alone is no error, since --wp-gpio may be absent; only the problem text tells
  // the two cases apart.
  if (!problem.empty()) {
    status = session.UsageError(command, command + ": " + problem);
    return std::nullopt;
  }
  // Without --wp-gpio this is still a plan, with no line in it, so an empty result from Plan
  // always means a usage error and a set status.
  return TWriteProtectPlan{std::move(wp), session.Env().gpio};
}

std::optional<TWriteProtectLine> TWriteProtectOptions::Read(std::string& problem) const {
  if (!line) {
    // The polarity means nothing without a line, so giving it alone is refused rather than
    // ignored.
    if (activeLow) problem = "--wp-active-low needs --wp-gpio.";
    return std::nullopt;
  }
  const std::optional<TGpioLineSpec> spec = ParseGpioLineSpec(*line);
  if (!spec) {
    problem = "--wp-gpio \"" + *line + "\" is no GPIO line: give a name such as GPIO26, or CHIP:OFFSET such as gpiochip0:26.";
    return std::nullopt;
  }
  return TWriteProtectLine{*spec, activeLow};
}
