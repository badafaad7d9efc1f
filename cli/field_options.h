// The options build and edit share for what lies beyond the vendor atom: the
// overlay's name, the power supply and the GPIO map by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli_session.h"
#include "command_options.h"
#include "gpio_map.h"

constexpr size_t GpioBankOptionCount = 7;

struct TFieldOptions {
  std::optional<std::string> dtName, currentSupply;
  std::vector<std::string> gpios;
  // --gpio-drive, --gpio-slew, --gpio-hysteresis, --back-power, then bank 1's three.
  std::optional<std::string> bank[GpioBankOptionCount];

  bool GivesGpioMap() const;
  // The first option given of the GPIO map's, for a refusal: "gpio", "gpio-drive".
  std::string GpioOptionGiven() const;
  // The name of each option given, for a refusal beside another option.
  std::vector<std::string> Given() const;
};

// Lists them in options' help, bound to o; gpioNeeds: what the GPIO map's
// options need, as the help says it ("--layout hat").
void AddFieldOptions(TCommandOptions& options, TFieldOptions& o, const std::string& gpioNeeds);

struct TFieldValues {
  std::optional<std::string> overlayName;
  std::optional<uint32_t> currentSupply;
  TGpioMapChange gpio;
};

// The values o gives, each checked; nothing once a usage error naming the
// option is reported.
std::optional<TFieldValues> ReadFieldOptions(TCliSession& session, const std::string& command,
                                             const TFieldOptions& o);
