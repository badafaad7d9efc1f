// The options every command takes, before or after its name.
#pragma once

#include <glibmm/optiongroup.h>

#include <optional>
#include <string>

constexpr const char* ProgramName = "zorvane-cli";

struct TGlobalOptions {
  // As typed; nothing when not given.
  std::optional<std::string> device, address, capacity, pageSize, layout;
  bool version = false;
};

// --device, --address, --capacity, --page-size and --layout, bound to options; --version too
// when asked for (the program's own options have it, a command's do not).
void AddGlobalEntries(Glib::OptionGroup& group, TGlobalOptions& options, bool withVersion);
