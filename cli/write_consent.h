// The question before flash and erase overwrite a chip.
#pragma once

#include <optional>
#include <string>

#include "cli_session.h"

// Whether standard input can be asked: a terminal that carries no image.
bool CanAsk(TCliSession& session, const std::string& imagePath = "");

// question ("Overwrite the EEPROM at 0x50 on /dev/i2c-0?") answered yes by
// --yes or on the terminal; or the status to end with: ExitUsage when there is
// no terminal to ask on, ExitFailure when the answer is no, 128 + the signal after Ctrl-C, SIGTERM or SIGHUP.
std::optional<int> RefusedWrite(TCliSession& session, bool yes, bool canAsk, const std::string& question);
