// A failure as the window's boxes word it: the hints name the window's menus.
#pragma once

#include <string>

#include "failure.h"

std::string WindowFailureText(const TFailure& failure);
