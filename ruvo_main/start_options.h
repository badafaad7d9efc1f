// What the window's command line says: the settings file, and a chip device and
// address for this run only. Read before the toolkit needs a display, so that
// --help and --version work without one.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "system_root.h"

struct TStartOptions {
  std::string settingsPath;            // empty: the user's own settings.ini
  std::optional<std::string> devicePath;  // --device: this run only, never saved
  std::optional<int> address;             // --address: this run only, never saved
};

// The program ends at once with this status (after --help, --version or bad usage).
struct TExitNow {
  int status;
};

// Prints help, the version and usage errors to out and err. --device is read
// as the I2C device dialog reads it; root: where the adapters' names are.
std::variant<TStartOptions, TExitNow> ParseStartOptions(int argc, char** argv, std::string& out, std::string& err,
                                                        const TSystemRoot& root = {});
