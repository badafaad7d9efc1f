/*
 * Turns the command line into options for this run or into an exit status. What there is to print
 * is appended to the caller's strings, not written to a stream. After a parse that succeeds, help
 * is tested before version, and both before a leftover argument.
 */
#include "start_options.h"

#include <glibmm/init.h>
#include <glibmm/optioncontext.h>
#include <glibmm/optionentry.h>
#include <glibmm/optiongroup.h>

#include <vector>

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

std::variant<TStartOptions, TExitNow> ParseStartOptions(int argc, char** argv, std::string& out, std::string& err) {
  Glib::init();
  Glib::ustring device, address;
  bool version = false;
  Glib::OptionGroup group("zorvane", "Zorvane options", "Show the Zorvane options");
  Glib::OptionEntry deviceEntry = Entry("device", "I2C bus device of the EEPROM, for this run (default /dev/i2c-0)", "PATH");
  Glib::OptionEntry addressEntry = Entry("address", "Address of the EEPROM, 0x50 to 0x57, for this run (default 0x50)", "ADDR");
  Glib::OptionEntry versionEntry = Entry("version", "Print the version and end");
  // The entries are bound to these locals, which parse() fills, so they must outlive the context's
  // parse.
  group.add_entry(deviceEntry, device);
  group.add_entry(addressEntry, address);
  group.add_entry(versionEntry, version);
  Glib::OptionContext context("- read, decode, build and flash the ID EEPROM of a HAT board");
  context.set_main_group(group);
  context.set_help_enabled(false);  // printed here, to out, so that the caller decides where it goes
  Glib::OptionEntry helpEntry = Entry("help", "Show this help and end");
  bool help = false;
  group.add_entry(helpEntry, help);

  // Parsing takes the options it knows out of the array, so it works on a copy of the pointers and
  // the caller's argv keeps its order.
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
  // What is left is the program name and the arguments no option took: "zorvane foo" leaves a
  // count of 2, with "foo" in rest[1].
  if (count > 1) {
    err += std::string("zorvane: unexpected argument '") + rest[1] + "'\nTry 'zorvane --help'.\n";
    return TExitNow{2};
  }
  TStartOptions options;
  // An empty value counts as not given, so the remembered device stays in use.
  if (!device.empty()) options.devicePath = device.raw();
  if (!address.empty()) {
    // Text that gives no address, such as 0x58, ends the program with status 2 before any window
    // is made.
    options.address = EepromAddressFromText(address.raw());
    if (!options.address) {
      err += "zorvane: --address " + address.raw() + " is not an EEPROM address (0x50 to 0x57)\n";
      return TExitNow{2};
    }
  }
  return options;
}
