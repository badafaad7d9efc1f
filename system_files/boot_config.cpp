/*
 * Finds the first readable config.txt and picks out the few settings that bear on reading a HAT's
 * EEPROM. Each line loses its comment and outer blanks and is split at its first '='; dtparam
 * lists then go on to ReadDtparams.
 */
#include "boot_config.h"

#include <sstream>
#include <vector>

namespace {
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// dtparam=a=on,b: each parameter with its value ("" when none is given, which means on).
void ReadDtparams(const std::string& value, TBootConfig& config) {
  std::istringstream in(value);
  for (std::string param; std::getline(in, param, ',');) {
    const size_t equals = param.find('=');
    const std::string name = Trimmed(param.substr(0, equals));
    const std::string setting = equals == std::string::npos ? "on" : Trimmed(param.substr(equals + 1));
    // The last i2c_vc wins, so "i2c_vc=on,i2c_vc=off" leaves it off.
    if (name == "i2c_vc") config.i2cVcOn = setting == "on" || setting == "true" || setting == "yes" || setting == "1";
  }
}
}  // namespace

std::string BootPartition(const TSystemRoot& root) {
  // With no config.txt in either place the answer is /boot/firmware too.
  return root.Exists("/boot/firmware/config.txt") || !root.Exists("/boot/config.txt") ? "/boot/firmware" : "/boot";
}

std::optional<TBootConfig> ReadBootConfig(const TSystemRoot& root) {
  for (const char* path : {"/boot/firmware/config.txt", "/boot/config.txt"}) {
    const std::optional<std::string> text = root.Read(path);
    if (!text) continue;
    TBootConfig config;
    config.path = path;
    std::istringstream in(*text);
    size_t number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      // "dtparam=i2c_vc=on # bus 0" becomes "dtparam=i2c_vc=on", and the first '=' then gives the
      // key dtparam and the value i2c_vc=on.
      line = Trimmed(line.substr(0, line.find('#')));
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = Trimmed(line.substr(0, equals)), value = Trimmed(line.substr(equals + 1));
      // Lines count from 1, which leaves 0 free for "not found"; the test of the field keeps the
      // first of several such lines.
      if (key == "force_eeprom_read" && value == "0" && !config.forceEepromReadOff) config.forceEepromReadOff = number;
      if (key == "dtoverlay" && value.empty() && !config.bareDtoverlay) config.bareDtoverlay = number;
      if (key == "dtparam") ReadDtparams(value, config);
    }
    return config;
  }
  return std::nullopt;
}
