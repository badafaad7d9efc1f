// One run of a command: the chip and image it works on, as the global options
// chose them, and how it speaks to the person or script that started it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli_environment.h"
#include "global_options.h"
#include "hat_eeprom_ctlr.h"

class TCliSession {
 public:
  TCliSession(TCliEnvironment& env, TGlobalOptions global);

  TCliEnvironment& Env() { return FEnv; }

  // Reads the global options, the layout falling back on the window's settings;
  // after a usage error, says so and gives its status.
  std::optional<int> CheckGlobals(const std::string& command);
  const TChipPlace& Place() const { return FPlace; }
  TEpromCapacity Capacity() const { return FCapacity; }
  TImageLayout Layout() const { return FLayout; }
  // Made on first use, after CheckGlobals; it touches the chip only when an operation does.
  THat_eeprom_ctlr& Ctlr();

  // Lines on standard error: "zorvane-cli: text", "zorvane-cli: warning: text".
  void Say(const std::string& text);
  void Warn(const std::string& text);
  // A usage error of command, and the way to its help; returns ExitUsage.
  int UsageError(const std::string& command, const std::string& text);
  // The controller's last failure in the window's words (message: detail);
  // returns its status: ExitInterrupted when Ctrl-C stopped it, else ExitFailure.
  int ReportFailure();
  std::string LastFailureText();
  // The controller's warnings after a load.
  void ReportWarnings();
  // Whether Ctrl-C was pressed.
  bool Interrupted() const { return FEnv.stop.load(); }

  // "the EEPROM at 0x50 on /dev/i2c-0"
  std::string EepromText() const;

 private:
  TCliEnvironment& FEnv;
  TGlobalOptions FGlobal;
  TChipPlace FPlace;
  TEpromCapacity FCapacity = ec32;
  TPageSize FPageSize = psAutomatic;
  TImageLayout FLayout = ilClassic;
  std::unique_ptr<THat_eeprom_ctlr> FCtlr;
};
