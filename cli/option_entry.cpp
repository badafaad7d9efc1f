#include "option_entry.h"

Glib::OptionEntry OptionEntry(const char* name, char shortName, const char* argument, const std::string& description) {
  Glib::OptionEntry entry;
  entry.set_long_name(name);
  if (shortName) entry.set_short_name(shortName);
  if (argument) entry.set_arg_description(argument);
  entry.set_description(description);
  return entry;
}

void AddValueEntry(Glib::OptionGroup& group, const Glib::OptionEntry& entry, std::optional<std::string>& into) {
  group.add_entry_filename(entry, [&into](const Glib::ustring&, const std::string& value, bool) {
    into = value;
    return true;
  });
}
