// One run of a command: the chip and image it works on, as the global options
// chose them, and how it speaks to the person or script that started it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chip_access.h"
#include "cli_environment.h"
#include "exit_status.h"
#include "failure.h"
#include "failure_text.h"
#include "global_options.h"
#include "hat_types.h"
#include "image_layout.h"

// The command line's headlines before a failure's detail.
constexpr const char* CannotReadChip = "cannot read the chip";
constexpr const char* CannotWriteChip = "cannot write the chip";
constexpr const char* CannotEraseChip = "cannot erase the chip";
constexpr const char* ChipLacksImage = "the chip does not hold the image";
constexpr const char* CannotLoadImage = "cannot load the image";
constexpr const char* CannotSaveImage = "cannot save the image";

class TCliSession {
 public:
  TCliSession(TCliEnvironment& env, TGlobalOptions global);

  TCliEnvironment& Env() { return FEnv; }

  // Reads the global options; after a usage error, says so and gives its status.
  // No settings file is read: a script gives the same result on every machine.
  std::optional<int> CheckGlobals(const std::string& command);
  const TChipPlace& Place() const { return FPlace; }
  TEpromCapacity Capacity() const { return FCapacity; }
  // HAT+ unless --layout chose another, as the platform's own builder makes.
  TImageLayout Layout() const { return FLayout; }
  bool LayoutChosen() const { return FLayoutChosen; }
  // An image of the chosen chip's size as an erased chip holds it: all 0xFF.
  TEpromBuffer ErasedImage() const;
  // Made on first use, after CheckGlobals; it touches the chip only when a use case does.
  TChipAccess& Chip();

  // Lines on standard error: "zorvane-cli: text", "zorvane-cli: warning: text".
  void Say(const std::string& text);
  void Warn(const std::string& text);
  // A usage error of command, and the way to its help; returns ExitUsage.
  int UsageError(const std::string& command, const std::string& text);
  // "headline: detail and hints", the hints naming the options; a stop says only
  // what was stopped. Returns the status: StoppedStatus() when a stop signal stopped
  // it, else ExitFailure.
  int ReportFailure(const std::string& headline, const TFailure& failure);
  std::string FailureLine(const std::string& headline, const TFailure& failure) const;
  // The headline of a failed flash: a chip that does not hold the image, or one that could not be written.
  static const char* FlashHeadline(const TFailure& failure);
  // Whether Ctrl-C was pressed, or SIGTERM or SIGHUP came.
  bool Interrupted() const { return FEnv.stop.load() != 0; }
  // The status after that signal: 128 + its number.
  int StoppedStatus() const { return ExitStoppedBy(FEnv.stop.load()); }

  // How a hint names a setting on the command line: "--device 9".
  static std::string OptionText(TSetting setting, const std::string& value);
  // Whether --device was given: the checks then take the bus it names.
  bool DeviceGiven() const { return FGlobal.device.has_value(); }

  // "the EEPROM at 0x50 on /dev/i2c-0"
  std::string EepromText() const;

 private:
  TCliEnvironment& FEnv;
  TGlobalOptions FGlobal;
  TChipPlace FPlace;
  TEpromCapacity FCapacity = ec32;
  TPageSize FPageSize = psAutomatic;
  TImageLayout FLayout = ilHatPlus;
  bool FLayoutChosen = false;
  std::unique_ptr<TChipAccess> FChip;
};
