// The layouts' names as the command line and the settings file take them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "image_layout.h"

// "classic", "hat", "hatplus".
const char* LayoutName(TImageLayout layout);
std::optional<TImageLayout> LayoutFromName(std::string_view name);
// "classic, hat or hatplus".
std::string LayoutNamesText();
