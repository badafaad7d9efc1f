// What flash and production check before writing an image: the window's lint.
#pragma once

#include <string>

#include "cli_session.h"
#include "hat_types.h"

// Says when image holds no HAT data, and lists its problems; true when it may
// be written: no problems, or force.
bool PassesLint(TCliSession& session, const TEpromBuffer& image, const std::string& name, bool force);
