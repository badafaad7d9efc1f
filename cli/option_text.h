// Texts given to a command's options that go into an image as text.
#pragma once

#include <optional>
#include <string>

#include "cli_session.h"

// A vendor or product text, when given: UTF-8 without control bytes, as the Pi
// shows it. False once the usage error naming the option has been reported.
bool Utf8Text(TCliSession& session, const std::string& command, const char* option,
              const std::optional<std::string>& text);
