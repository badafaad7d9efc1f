// The entries of GLib's option parser the command line binds its options with.
#pragma once

#include <glibmm/optionentry.h>
#include <glibmm/optiongroup.h>

#include <optional>
#include <string>

// shortName 0 for none, argument nullptr for a flag.
Glib::OptionEntry OptionEntry(const char* name, char shortName, const char* argument, const std::string& description);

// An option with one value, kept as the bytes typed; an empty value given stays
// apart from none, and a second one is a parse error.
void AddValueEntry(Glib::OptionGroup& group, const Glib::OptionEntry& entry, std::optional<std::string>& into);
