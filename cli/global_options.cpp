/*
 * Registers the shared options in a GLib option group, each bound to a field of the caller's
 * TGlobalOptions, which is filled when the group is parsed, so that object has to outlive the
 * parse. The defaults named here are help text only: an option not given leaves its field empty.
 */
#include "global_options.h"

#include "option_entry.h"
#include "layout_names.h"
#include "option_names.h"

void AddGlobalEntries(Glib::OptionGroup& group, TGlobalOptions& options, bool withVersion) {
  AddValueEntry(group, OptionEntry("device", 0, "BUS",
                                     "The I2C bus the EEPROM is on: its number (9 is /dev/i2c-9), device path or "
                                     "adapter name (default /dev/i2c-0)"),
                options.device);
  AddValueEntry(group, OptionEntry("address", 0, "ADDR", "The EEPROM's address, 0x50 to 0x57 (default 0x50)"),
                options.address);
  // The part names and the default come from the same naming functions, so the help follows any
  // change to them.
  AddValueEntry(group,
                OptionEntry("capacity", 0, "PART",
                            "The chip: " + CapacityNamesText() + " (default " + CapacityName(ec32) + ")"),
                options.capacity);
  AddValueEntry(group,
                OptionEntry("page-size", 0, "SIZE",
                            "Bytes a page write carries: auto (the part's page), 8, 16, 32, 64, 128 or 256 (default auto)"),
                options.pageSize);
  AddValueEntry(group,
                OptionEntry("layout", 0, "LAYOUT", LayoutNamesText() + " (default: " + LayoutName(ilHatPlus) + ")"),
                options.layout);
  if (withVersion) group.add_entry(OptionEntry("version", 0, nullptr, "Print the version and end"), options.version);
}
