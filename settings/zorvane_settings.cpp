#include "zorvane_settings.h"

#include <glibmm/fileutils.h>
#include <glibmm/keyfile.h>
#include <glibmm/miscutils.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "option_names.h"
#include "text_files.h"

namespace {
constexpr const char* ChipGroup = "chip";
constexpr const char* ImageGroup = "image";
constexpr const char* ProductionGroup = "production";

// The value at group/key, when the file has it.
std::optional<std::string> ValueOf(const Glib::KeyFile& file, const char* group, const char* key) {
  if (!file.has_group(group) || !file.has_key(group, key)) return std::nullopt;
  return file.get_value(group, key);
}

template <typename TValue, typename TParse>
void Take(const Glib::KeyFile& file, const std::string& path, const char* group, const char* key, TParse parse,
          TValue& into, std::vector<std::string>& warnings) {
  const std::optional<std::string> text = ValueOf(file, group, key);
  if (!text) return;
  if (const auto value = parse(*text)) {
    into = *value;
    return;
  }
  warnings.push_back(path + ": [" + group + "] " + key + " = \"" + *text + "\" is not a value Zorvane knows; it is ignored.");
}
}  // namespace

std::string SettingsPath() {
  return Glib::build_filename(Glib::get_user_config_dir(), "zorvane", "settings.ini");
}

TSettings LoadSettings(const std::string& path, std::vector<std::string>& warnings) {
  TSettings settings;
  Glib::KeyFile file;
  try {
    if (!file.load_from_file(path)) return settings;
  } catch (const Glib::FileError& error) {
    if (error.code() != Glib::FileError::NO_SUCH_ENTITY)
      warnings.push_back(path + ": " + error.what() + "; the settings are ignored.");
    return settings;
  } catch (const Glib::Error& error) {
    warnings.push_back(path + " does not parse (" + error.what() + "); the settings are ignored.");
    return settings;
  }
  Take(file, path, ChipGroup, "capacity", CapacityFromName, settings.capacity, warnings);
  Take(file, path, ChipGroup, "device",
       [](const std::string& text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); },
       settings.place.devicePath, warnings);
  Take(file, path, ChipGroup, "address", EepromAddressFromText, settings.place.address, warnings);
  Take(file, path, ImageGroup, "layout", LayoutFromName, settings.layout, warnings);
  if (const auto log = ValueOf(file, ProductionGroup, "log")) settings.productionLog = *log;
  return settings;
}

void SaveSettings(const std::string& path, const TSettings& settings) {
  Glib::KeyFile file;
  file.set_value(ChipGroup, "capacity", CapacityName(settings.capacity));
  file.set_value(ChipGroup, "device", settings.place.devicePath);
  file.set_value(ChipGroup, "address", EepromAddressText(settings.place.address));
  file.set_value(ImageGroup, "layout", LayoutName(settings.layout));
  if (!settings.productionLog.empty()) file.set_value(ProductionGroup, "log", settings.productionLog);
  const std::string folder = Glib::path_get_dirname(path);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    throw FileFailure(folder, "Could not make the folder " + folder + ": " + std::strerror(errno) + ".", errno);
  try {
    file.save_to_file(path);
  } catch (const Glib::Error& error) {
    throw FileFailure(path, "Could not write " + path + ": " + error.what() + ".");
  }
}
