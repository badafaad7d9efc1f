/*
 * Lists the I2C buses by joining the kernel's adapters in sysfs with the nodes in /dev on the
 * number in their names. A bus found in only one of the two is listed as well, without an adapter
 * name or with hasNode false.
 */
#include "i2c_buses.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "option_names.h"

namespace {
// N of an entry named i2c-N, or nothing.
std::optional<int> BusNumberOf(const std::string& name) {
  constexpr std::string_view Prefix = "i2c-";
  // "i2c-9" passes; "i2c-", "i2c-10000" and client entries such as "0-0050" do not. Four digits at
  // most also keep atoi below from overflowing.
  if (name.compare(0, Prefix.size(), Prefix) != 0 || name.size() == Prefix.size() || name.size() > Prefix.size() + 4)
    return std::nullopt;
  const std::string digits = name.substr(Prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::atoi(digits.c_str());
}

std::vector<int> BusNumbersIn(const std::string& folder) {
  std::vector<int> numbers;
  std::error_code error;
  // A folder that cannot be opened gives an end iterator through error, so the list is just empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (const std::optional<int> number = BusNumberOf(entry.path().filename().string())) numbers.push_back(*number);
  return numbers;
}
}  // namespace

std::string I2cNodePath(int number) { return "/dev/i2c-" + std::to_string(number); }

std::vector<TI2cBus> I2cBuses(const TSystemRoot& root) {
  // Keyed by number, the map merges both listings and puts bus 2 before bus 10, whatever order the
  // folders give.
  std::map<int, TI2cBus> buses;
  for (int number : BusNumbersIn(root.Path("/sys/bus/i2c/devices"))) {
    TI2cBus& bus = buses[number];
    bus.number = number;
    // The kernel ends the name with a newline, which would keep ChooseI2cBus from matching a typed
    // name.
    std::string name = root.Read("/sys/bus/i2c/devices/i2c-" + std::to_string(number) + "/name").value_or("");
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    bus.adapterName = name;
  }
  for (int number : BusNumbersIn(root.Path("/dev"))) {
    buses[number].number = number;
    buses[number].hasNode = true;
  }
  std::vector<TI2cBus> found;
  for (auto& [number, bus] : buses) found.push_back(std::move(bus));
  return found;
}

bool I2cDevLoaded(const TSystemRoot& root) { return root.Exists("/sys/module/i2c_dev"); }

std::string BoundI2cDriver(const TSystemRoot& root, int bus, int address) {
  std::error_code error;
  // The driver entry is a link whose target's last part is the driver's name; with no link the
  // error gives "".
  const std::filesystem::path link =
      std::filesystem::read_symlink(root.Path("/sys/bus/i2c/devices/" + I2cClientName(bus, address) + "/driver"), error);
  return error ? "" : link.filename().string();
}

int I2cBusNumberOf(const std::string& path) {
  // Goes by the last part of the path alone, without following a link.
  return BusNumberOf(std::filesystem::path(path).filename().string()).value_or(-1);
}
