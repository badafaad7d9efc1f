/*
 * Takes the shared field options from the command line to checked values in two steps.
 * AddFieldOptions registers each option against a TFieldOptions, which holds plain text as typed,
 * and ReadFieldOptions later turns that text into a TFieldValues, stopping at the first value it
 * refuses. One table, Banks, drives the seven bank options throughout: index i pairs bank[i] with
 * the row that gives its name, its limit and the field it ends in. The query methods look only at
 * which texts are present, so they can serve refusals before anything has been read.
 */
#include "field_options.h"

#include <algorithm>
#include <iterator>

#include "atom_text_rules.h"
#include "escaped_text.h"
#include "option_numbers.h"

namespace {
// into is a pointer to a member of TGpioMapChange, so one loop can store each option's value in
// its own field.
struct TBankOption {
  const char* name;
  uint8_t highest;
  std::optional<uint8_t> TGpioMapChange::*into;
};
constexpr TBankOption Banks[] = {
    {"gpio-drive", MaxGpioDrive, &TGpioMapChange::drive},
    {"gpio-slew", MaxGpioSlew, &TGpioMapChange::slew},
    {"gpio-hysteresis", MaxGpioHysteresis, &TGpioMapChange::hysteresis},
    {"back-power", MaxBackPower, &TGpioMapChange::backPower},
    {"bank1-gpio-drive", MaxGpioDrive, &TGpioMapChange::bank1Drive},
    {"bank1-gpio-slew", MaxGpioSlew, &TGpioMapChange::bank1Slew},
    {"bank1-gpio-hysteresis", MaxGpioHysteresis, &TGpioMapChange::bank1Hysteresis}};
// The loops below run to the size of Banks and index bank with the same i, so a row added without
// raising GpioBankOptionCount would read past the end of bank.
static_assert(std::size(Banks) == GpioBankOptionCount);
// Rows 0 to 3 get the bank 0 help text and rows 4 to 6 the bank 1 text, so a new bank 0 row has to
// go before this index, and the index has to move with it.
constexpr size_t FirstBank1Option = 4;
}  // namespace

bool TFieldOptions::GivesGpioMap() const {
  return !gpios.empty() || std::any_of(std::begin(bank), std::end(bank), [](const auto& v) { return v.has_value(); });
}

// With several options given, gpio wins, then the first in table order, whatever order they were
// typed in.
std::string TFieldOptions::GpioOptionGiven() const {
  if (!gpios.empty()) return "gpio";
  const auto given = std::find_if(std::begin(bank), std::end(bank), [](const auto& v) { return v.has_value(); });
  // The distance from the start of bank is the row in Banks: only bank[4] given yields
  // "bank1-gpio-drive". None given yields an empty string.
  return given == std::end(bank) ? "" : Banks[given - std::begin(bank)].name;
}

std::vector<std::string> TFieldOptions::Given() const {
  std::vector<std::string> given;
  if (dtName) given.push_back("dt-name");
  if (currentSupply) given.push_back("current-supply");
  if (!gpios.empty()) given.push_back("gpio");
  for (size_t i = 0; i < std::size(Banks); ++i)
    if (bank[i]) given.push_back(Banks[i].name);
  return given;
}

void AddFieldOptions(TCommandOptions& options, TFieldOptions& o, const std::string& gpioNeeds) {
  options.Value("dt-name", 0, "NAME", "The device-tree atom names the overlay NAME (HAT and HAT+)", o.dtName);
  options.Value("current-supply", 0, "MA", "The current the board supplies, in mA (HAT+ only)", o.currentSupply);
  const std::string needs = " (" + gpioNeeds + ")";
  options.Values("gpio", "N=FUNCTION,PULL", ("GPIO N (2-45) used as FUNCTION with PULL; may be given again" + needs).c_str(),
                 o.gpios);
  for (size_t i = 0; i < std::size(Banks); ++i)
    options.Value(Banks[i].name, 0, "N",
                  ((i < FirstBank1Option ? "Bank 0 of the GPIO map" : "Bank 1 of the GPIO map") + needs).c_str(),
                  o.bank[i]);
}

std::optional<TFieldValues> ReadFieldOptions(TCliSession& session, const std::string& command,
                                             const TFieldOptions& o) {
  TFieldValues values;
  if (o.dtName) {
    const std::string problem = OverlayNameProblem(std::vector<uint8_t>(o.dtName->begin(), o.dtName->end()));
    if (!problem.empty()) {
      session.UsageError(command, command + ": --dt-name \"" + EscapedText(*o.dtName) + "\" " + problem + ".");
      return std::nullopt;
    }
    values.overlayName = *o.dtName;
  }
  if (o.currentSupply) {
    // The limit is the largest uint32_t, the whole range the field can hold.
    values.currentSupply = RangedNumber(session, command, "current-supply", *o.currentSupply, 0xFFFFFFFF);
    if (!values.currentSupply) return std::nullopt;
  }
  for (size_t i = 0; i < std::size(Banks); ++i) {
    if (!o.bank[i]) continue;
    const std::optional<uint32_t> value = RangedNumber(session, command, Banks[i].name, *o.bank[i], Banks[i].highest);
    if (!value) return std::nullopt;
    // The cast loses nothing, because highest is itself a uint8_t and RangedNumber has refused
    // anything above it.
    values.gpio.*Banks[i].into = static_cast<uint8_t>(*value);
  }
  for (const std::string& text : o.gpios) {
    const std::optional<TGpioAssignment> assignment = ReadGpioAssignment(text);
    if (!assignment) {
      session.UsageError(command, "--gpio \"" + text +
                                      "\": give N=FUNCTION,PULL, a function INPUT, OUTPUT or ALT0 to ALT5 and a "
                                      "pull DEFAULT, UP, DOWN or NONE, as in 4=OUTPUT,UP.");
      return std::nullopt;
    }
    // Checked here, so that the refusal names the option as typed.
    TGpioSettings bank0;
    // Both banks start afresh for each --gpio and are dropped after the check; only the failure
    // text matters here. A clash between two --gpio options is therefore not seen in this loop,
    // and each accepted pin is passed on in the order typed.
    std::optional<TGpioBank1Settings> bank1;
    const std::string failure = SetGpioPin(bank0, bank1, assignment->gpio, assignment->pin);
    if (!failure.empty()) {
      session.UsageError(command, "--gpio \"" + text + "\": " + failure);
      return std::nullopt;
    }
    values.gpio.pins.push_back(*assignment);
  }
  return values;
}
