/*
 * Turns the command line into options for this run, or into an exit status with the text to print.
 * GLib parses into local variables first; only then are help, version, leftover arguments, the bus
 * and the address looked at, in that order, and the first that applies decides the result. Text is
 * appended to the caller's out and err, so printing stays with the caller. Status 0 follows help
 * and version, 2 a usage error.
 */
#include "start_options.h"

#include <glibmm/init.h>
#include <glibmm/optioncontext.h>
#include <glibmm/optionentry.h>
#include <glibmm/optiongroup.h>

#include <vector>

#include "i2c_bus_choice.h"
#include "option_names.h"
#include "zorvane_version.h"

namespace {
Glib::OptionEntry Entry(const char* name, const char* description, const char* argument = nullptr) {
  Glib::OptionEntry entry;
  entry.set_long_name(name);
  entry.set_description(description);
  if (argument) entry.set_arg_description(argument);
  return entry;
}
}  // namespace

std::variant<TStartOptions, TExitNow> ParseStartOptions(int argc, char** argv, std::string& out, std::string& err,
                                                        const TSystemRoot& root) {
  // Must come before the glibmm option objects below are made, as they rely on its type
  // registration.
  Glib::init();
  std::optional<std::string> device;
  Glib::ustring address;
  bool version = false;
  Glib::OptionGroup group("zorvane", "Zorvane options", "Show the Zorvane options");
  Glib::OptionEntry deviceEntry = Entry(
      "device", "I2C bus of the EEPROM for this run: its number, device path or adapter name (default /dev/i2c-0)",
      "BUS");
  Glib::OptionEntry addressEntry = Entry("address", "Address of the EEPROM, 0x50 to 0x57, for this run (default 0x50)", "ADDR");
  Glib::OptionEntry versionEntry = Entry("version", "Print the version and end");
  // Kept apart from none when empty: an empty bus is refused, never the default.
  group.add_entry_filename(deviceEntry, [&device](const Glib::ustring&, const std::string& value, bool) {
    device = value;
    return true;
  });
  // The entry keeps a reference to the variable and fills it during parse, so the variable must
  // outlive that call.
  group.add_entry(addressEntry, address);
  group.add_entry(versionEntry, version);
  Glib::OptionContext context("- read, decode, build and flash the ID EEPROM of a HAT board");
  context.set_main_group(group);
  context.set_help_enabled(false);  // printed here, to out, so that the caller decides where it goes
  Glib::OptionEntry helpEntry = Entry("help", "Show this help and end");
  bool help = false;
  group.add_entry(helpEntry, help);

  // Parsing takes the options it knows out of the array it is given; working on a copy of the
  // pointers leaves the caller's argv as it was.
  std::vector<char*> args(argv, argv + argc);
  int count = argc;
  char** rest = args.data();
  try {
    context.parse(count, rest);
  } catch (const Glib::Error& error) {
    err += std::string("zorvane: ") + error.what() + "\nTry 'zorvane --help'.\n";
    return TExitNow{2};
  }
  if (help) {
    out += context.get_help();
    return TExitNow{0};
  }
  if (version) {
    out += std::string("zorvane ") + ZorvaneVersion + "\n";
    return TExitNow{0};
  }
  // The program's name stays at rest[0], so a count of 1 means nothing is left over. With "zorvane
  // foo" the count is 2 and rest[1] is "foo", which is refused.
  if (count > 1) {
    err += std::string("zorvane: unexpected argument '") + rest[1] + "'\nTry 'zorvane --help'.\n";
    return TExitNow{2};
  }
  TStartOptions options;
  if (device) {
    const TBusChoice bus = ChooseI2cBus(*device, root);
    if (!bus.problem.empty()) {
      err += "zorvane: --device: " + bus.problem + "\n";
      return TExitNow{2};
    }
    options.devicePath = bus.devicePath;
  }
  if (!address.empty()) {
    options.address = EepromAddressFromText(address.raw());
    if (!options.address) {
      err += "zorvane: --address " + address.raw() + " is not an EEPROM address (0x50 to 0x57)\n";
      return TExitNow{2};
    }
  }
  return options;
}
