#include "zorvane_settings.h"

#include <glibmm/keyfile.h>
#include <glibmm/miscutils.h>

#include <sys/stat.h>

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

// The file at path into file, its comments and unknown keys kept for a save; false
// when there is none. Throws TFailed for a file that is not a regular one (a
// pipe would hold the program up) or does not parse.
bool ReadKeyFile(const std::string& path, Glib::KeyFile& file) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
  const std::string text = ReadFileText(path);
  try {
    file.load_from_data(text, Glib::KEY_FILE_KEEP_COMMENTS | Glib::KEY_FILE_KEEP_TRANSLATIONS);
  } catch (const Glib::Error& error) {
    throw FileFailure(path, path + " does not parse: " + error.what() + ".");
  }
  return true;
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
    if (!ReadKeyFile(path, file)) return settings;
  } catch (const TFailed& failed) {
    warnings.push_back(failed.failure.detail + " The defaults are used, and the file is left as it is.");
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
  try {
    ReadKeyFile(path, file);
  } catch (const TFailed& failed) {
    TFailure kept = failed.failure;
    kept.detail += " It is not overwritten.";
    throw TFailed(kept);
  }
  file.set_value(ChipGroup, "capacity", CapacityName(settings.capacity));
  file.set_value(ChipGroup, "device", settings.place.devicePath);
  file.set_value(ChipGroup, "address", EepromAddressText(settings.place.address));
  file.set_value(ImageGroup, "layout", LayoutName(settings.layout));
  if (!settings.productionLog.empty()) file.set_value(ProductionGroup, "log", settings.productionLog);
  const std::string folder = Glib::path_get_dirname(path);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    throw FileFailure(folder, "Could not make the folder " + folder + ": " + std::strerror(errno) + ".", errno);
  ReplaceFileText(path, file.to_data());
}
