#include "cli_session.h"

#include <ostream>

#include "exit_status.h"
#include "option_names.h"
#include "usage_error.h"
#include "zorvane_settings.h"

TCliSession::TCliSession(TCliEnvironment& env, TGlobalOptions global) : FEnv(env), FGlobal(std::move(global)) {}

std::optional<int> TCliSession::CheckGlobals(const std::string& command) {
  if (!FGlobal.device.empty()) FPlace.devicePath = FGlobal.device;
  if (!FGlobal.address.empty()) {
    const std::optional<int> address = EepromAddressFromText(FGlobal.address);
    if (!address)
      return UsageError(command, "--address \"" + FGlobal.address + "\" is no EEPROM address: give " +
                                     EepromAddressText(LowestEepromAddress) + " to " +
                                     EepromAddressText(HighestEepromAddress) + ".");
    FPlace.address = *address;
  }
  if (!FGlobal.capacity.empty()) {
    const std::optional<TEpromCapacity> capacity = CapacityFromName(FGlobal.capacity);
    if (!capacity)
      return UsageError(command,
                        "--capacity \"" + FGlobal.capacity + "\" is no chip Zorvane knows: give " + CapacityNameList() + ".");
    FCapacity = *capacity;
  }
  if (!FGlobal.pageSize.empty()) {
    const std::optional<TPageSize> size = PageSizeFromName(FGlobal.pageSize);
    if (!size) return UsageError(command, "--page-size \"" + FGlobal.pageSize + "\" is no page size: give auto, 8 or 16.");
    FPageSize = *size;
  }
  if (!FGlobal.layout.empty()) {
    const std::optional<TImageLayout> layout = LayoutFromName(FGlobal.layout);
    if (!layout)
      return UsageError(command, "--layout \"" + FGlobal.layout + "\" is no layout: give classic, hat or hatplus.");
    FLayout = *layout;
  } else {
    std::vector<std::string> warnings;
    FLayout = LoadSettings(FEnv.settingsPath, warnings).layout;
    for (const std::string& warning : warnings) Warn(warning);
  }
  return std::nullopt;
}

THat_eeprom_ctlr& TCliSession::Ctlr() {
  if (!FCtlr) {
    FCtlr = std::make_unique<THat_eeprom_ctlr>(FCapacity, FPlace, FEnv.device, FEnv.clock);
    FCtlr->SetLayout(FLayout);
    FCtlr->SetPageSize(FPageSize);
  }
  return *FCtlr;
}

void TCliSession::Say(const std::string& text) { FEnv.err << ProgramName << ": " << text << std::endl; }

void TCliSession::Warn(const std::string& text) { Say("warning: " + text); }

int TCliSession::UsageError(const std::string& command, const std::string& text) {
  return ReportUsageError(FEnv.err, command, text);
}

std::string TCliSession::LastFailureText() {
  const THat_eeprom_ctlr& ctlr = Ctlr();
  if (ctlr.LastErrorDetail().empty()) return ctlr.LastError();
  // A stop's detail says in full what was stopped and what it changed.
  if (ctlr.LastFailureKind() == TFailureKind::Cancelled) return ctlr.LastErrorDetail();
  return ctlr.LastError() + ": " + ctlr.LastErrorDetail();
}

int TCliSession::ReportFailure() {
  Say(LastFailureText());
  return Ctlr().LastFailureKind() == TFailureKind::Cancelled && Interrupted() ? ExitInterrupted : ExitFailure;
}

void TCliSession::ReportWarnings() {
  for (const std::string& warning : Ctlr().LastWarnings()) Warn(warning);
}

std::string TCliSession::EepromText() const {
  return "the EEPROM at " + EepromAddressText(FPlace.address) + " on " + FPlace.devicePath;
}
