// A failure as the window's boxes word it: the hints name the window's menus.
#pragma once

#include <string>

#include "failure.h"
#include "failure_text.h"

std::string WindowFailureText(const TFailure& failure);
// A setting as the window names it: its menu item.
std::string WindowSettingText(TSetting setting, const std::string& value);
