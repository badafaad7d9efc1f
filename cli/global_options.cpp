#include "global_options.h"

#include <glibmm/optionentry.h>

#include "option_names.h"

namespace {
Glib::OptionEntry Entry(const char* name, const char* argument, const std::string& description) {
  Glib::OptionEntry entry;
  entry.set_long_name(name);
  if (argument) entry.set_arg_description(argument);
  entry.set_description(description);
  return entry;
}
}  // namespace

void AddGlobalEntries(Glib::OptionGroup& group, TGlobalOptions& options, bool withVersion) {
  group.add_entry_filename(Entry("device", "PATH", "The I2C device the EEPROM is on (default /dev/i2c-0)"),
                           options.device);
  group.add_entry_filename(Entry("address", "ADDR", "The EEPROM's address, 0x50 to 0x57 (default 0x50)"),
                           options.address);
  group.add_entry_filename(
      Entry("capacity", "PART", "The chip: " + CapacityNamesText() + " (default " + CapacityName(ec32) + ")"),
      options.capacity);
  group.add_entry_filename(
      Entry("layout", "LAYOUT", LayoutNamesText() + " (default: " + LayoutName(ilHatPlus) + ")"),
      options.layout);
  if (withVersion) group.add_entry(Entry("version", nullptr, "Print the version and end"), options.version);
}
