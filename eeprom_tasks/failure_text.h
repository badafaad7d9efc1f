// A failure in a front end's words: its detail, then each hint. The hints that
// send the user to a setting name it as the front end does (a menu, an option).
#pragma once

#include <string>

#include "failure.h"

// ConnectionCheck: not a setting but the check of the way to the chip, as the
// front end offers it (a command, a menu item).
enum class TSetting { Capacity, Device, Address, PageSize, WriteProtectLine, WriteProtectLevel, Layout, ConnectionCheck };

// How a front end names a setting: a menu item, an option; nullptr where it names
// none. value: what the hint advises setting it to, where it advises one.
using TSettingWords = std::string (*)(TSetting setting, const std::string& value);

std::string HintText(THint hint, const TFailure& failure, TSettingWords settings);
// The detail, the hints after it, then what became of the chip.
std::string FailureText(const TFailure& failure, TSettingWords settings);
