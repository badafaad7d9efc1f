/*
 * Settles what the typed text means by trying its readings in a fixed order: empty, path, bus
 * number, adapter name. Only a name makes it list the machine's buses; a path or a number is
 * returned without a look at whether the device exists. A text that settles on no single bus comes
 * back with a problem and no devicePath.
 */
#include "i2c_bus_choice.h"

#include <vector>

#include "i2c_buses.h"

namespace {
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string NumbersText(const std::vector<int>& numbers) {
  std::string text;
  // 1, 3 and 9 become "1, 3 and 9"; a single number stands alone.
  for (size_t i = 0; i < numbers.size(); ++i)
    text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
  return text;
}

std::string AdaptersText(const std::vector<TI2cBus>& buses) {
  std::string text;
  for (const TI2cBus& bus : buses) {
    if (bus.adapterName.empty()) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(bus.number) + " \"" + bus.adapterName + "\"";
  }
  return text.empty() ? "this machine shows no I2C adapter (ls /sys/bus/i2c/devices)" : "the adapters here are " + text;
}
}  // namespace

TBusChoice ChooseI2cBus(const std::string& typed, const TSystemRoot& root) {
  const std::string text = Trimmed(typed);
  if (text.empty())
    return {"", -1, "No I2C device is given: give a bus number (9 for /dev/i2c-9), a device path or an adapter's name."};
  if (text.find('/') != std::string::npos) return {text, -1, ""};
  // At most four digits, as in the bus names I2cBuses accepts, so stoi cannot overflow; a longer
  // run of digits is looked up as a name.
  if (text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos) {
    const int number = std::stoi(text);
    return {root.Path(I2cNodePath(number)), number, ""};
  }
  const std::vector<TI2cBus> buses = I2cBuses(root);
  std::vector<int> named;
  // Adapters can share a name, so all matches are collected before one is chosen.
  for (const TI2cBus& bus : buses)
    if (bus.adapterName == text) named.push_back(bus.number);
  if (named.size() == 1) return {root.Path(I2cNodePath(named.front())), named.front(), ""};
  if (named.empty())
    return {"", -1, "No I2C adapter is named \"" + text + "\": " + AdaptersText(buses) +
                    ". Give a bus number, a device path or an adapter's name."};
  return {"", -1, "Several I2C adapters are named \"" + text + "\" (buses " + NumbersText(named) +
                  "): give the bus number."};
}
