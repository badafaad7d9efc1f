/*
 * Holds the chip's place, capacity, page size and layout for one command, and words its messages.
 * CheckGlobals puts the global options given over the defaults, and Chip builds the chip access
 * from the outcome, so CheckGlobals has to run first. Messages go to standard error through Say;
 * ReportFailure also picks the exit status.
 */
#include "cli_session.h"

#include <ostream>

#include "exit_status.h"
#include "failure_text.h"
#include "i2c_bus_choice.h"
#include "layout_names.h"
#include "option_names.h"
#include "usage_error.h"

namespace {
// A script has no menus: the hints name the global options.
std::string OptionOf(TSetting setting, const std::string& value) {
  // The space belongs to the value, so "9" gives "--device 9" and an empty value the bare
  // "--device".
  const std::string given = value.empty() ? "" : " " + value;
  switch (setting) {
    case TSetting::Capacity: return "--capacity" + given;
    case TSetting::Device: return "--device" + given;
    case TSetting::Address: return "--address" + given;
    case TSetting::PageSize: return "--page-size" + given;
    case TSetting::WriteProtectLine: return "--wp-gpio " + (value.empty() ? "LINE" : value);
    case TSetting::WriteProtectLevel: return "--wp-active-low";
    case TSetting::Layout: return "--layout" + given;
    case TSetting::ConnectionCheck: return "zorvane-cli doctor";
  }
  return "";
}
}  // namespace

TCliSession::TCliSession(TCliEnvironment& env, TGlobalOptions global) : FEnv(env), FGlobal(std::move(global)) {}

// Stops at the first option it refuses; those checked before it are already stored. An empty
// result means that each option given was valid.
std::optional<int> TCliSession::CheckGlobals(const std::string& command) {
  // An empty value is a mistake in a script, never a wish for the default.
  if (FGlobal.device) {
    const TBusChoice bus = ChooseI2cBus(*FGlobal.device, FEnv.root);
    if (!bus.problem.empty()) return UsageError(command, "--device: " + bus.problem);
    FPlace.devicePath = bus.devicePath;
  }
  if (FGlobal.address) {
    const std::optional<int> address = EepromAddressFromText(*FGlobal.address);
    if (!address)
      return UsageError(command, "--address \"" + *FGlobal.address + "\" is no EEPROM address: give " +
                                     EepromAddressText(LowestEepromAddress) + " to " +
                                     EepromAddressText(HighestEepromAddress) + ".");
    FPlace.address = *address;
  }
  if (FGlobal.capacity) {
    const std::optional<TEpromCapacity> capacity = CapacityFromName(*FGlobal.capacity);
    if (!capacity)
      return UsageError(command, "--capacity \"" + *FGlobal.capacity + "\" is no chip Zorvane knows: give " +
                                     CapacityNamesText() + ".");
    FCapacity = *capacity;
  }
  if (FGlobal.pageSize) {
    const std::optional<TPageSize> size = PageSizeFromName(*FGlobal.pageSize);
    if (!size)
      return UsageError(command,
                        "--page-size \"" + *FGlobal.pageSize + "\" is no page size: give " + PageSizeNamesText() + ".");
    FPageSize = *size;
  }
  if (FGlobal.layout) {
    const std::optional<TImageLayout> layout = LayoutFromName(*FGlobal.layout);
    if (!layout)
      return UsageError(command, "--layout \"" + *FGlobal.layout + "\" is no layout: give " + LayoutNamesText() + ".");
    FLayout = *layout;
    // Set even when the layout named is the default, so that build does not announce HAT+ to
    // someone who asked for it.
    FLayoutChosen = true;
  }
  return std::nullopt;
}

TEpromBuffer TCliSession::ErasedImage() const { return TEpromBuffer(CapacityBytes[FCapacity], 0xFF); }

TChipAccess& TCliSession::Chip() {
  if (!FChip) {
    // Place, capacity and page size are handed over once, here: a CheckGlobals run after the first
    // use would not set them again.
    FChip = std::make_unique<TChipAccess>(FPlace, FEnv.device, FEnv.clock);
    FChip->SetCapacity(FCapacity);
    FChip->SetPageSize(FPageSize);
  }
  return *FChip;
}

void TCliSession::Say(const std::string& text) { FEnv.err << ProgramName << ": " << text << std::endl; }

void TCliSession::Warn(const std::string& text) { Say("warning: " + text); }

int TCliSession::UsageError(const std::string& command, const std::string& text) {
  return ReportUsageError(FEnv.err, command, text);
}

std::string TCliSession::FailureLine(const std::string& headline, const TFailure& failure) const {
  const std::string text = FailureText(failure, OptionOf);
  // A stop's detail says in full what was stopped and what it changed.
  return failure.kind == TFailureKind::Cancelled ? text : headline + ": " + text;
}

int TCliSession::ReportFailure(const std::string& headline, const TFailure& failure) {
  Say(FailureLine(headline, failure));
  // Both conditions count: a Cancelled failure without a signal gives ExitFailure, and so does
  // another failure that a signal happens to accompany. After Ctrl-C (SIGINT, 2) a cancelled
  // operation gives 130.
  return failure.kind == TFailureKind::Cancelled && Interrupted() ? StoppedStatus() : ExitFailure;
}

const char* TCliSession::FlashHeadline(const TFailure& failure) {
  // Only a verify mismatch says that the chip differs from the image; the other kinds are told as
  // a failed write.
  return failure.kind == TFailureKind::VerifyMismatch ? ChipLacksImage : CannotWriteChip;
}

std::string TCliSession::OptionText(TSetting setting, const std::string& value) { return OptionOf(setting, value); }

std::string TCliSession::EepromText() const {
  return "the EEPROM at " + EepromAddressText(FPlace.address) + " on " + FPlace.devicePath;
}
