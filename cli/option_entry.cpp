/*
 * Builds option entries and ties their values to optional strings that stay empty until an option
 * is given.
 */
#include "option_entry.h"

#include <glibmm/optioncontext.h>

Glib::OptionEntry OptionEntry(const char* name, char shortName, const char* argument, const std::string& description) {
  Glib::OptionEntry entry;
  entry.set_long_name(name);
  // A shortName of 0 means the option has only its long form.
  if (shortName) entry.set_short_name(shortName);
  if (argument) entry.set_arg_description(argument);
  entry.set_description(description);
  return entry;
}

// The callback holds into by reference, so it must outlive the parsing.
void AddValueEntry(Glib::OptionGroup& group, const Glib::OptionEntry& entry, std::optional<std::string>& into) {
  // A second value would silently replace the first, which a script never means.
  group.add_entry_filename(entry, [&into](const Glib::ustring& name, const std::string& value, bool) {
    if (into) throw Glib::OptionError(Glib::OptionError::BAD_VALUE, name + " is given more than once");
    into = value;
    return true;
  });
}
