/*
 * Loads the settings from a key file into a TSettings and merges them back into the same file on
 * saving. Loading starts from the defaults and overwrites a field only when its key is there and
 * its text is accepted, so one bad value costs one warning and not the rest. Saving reads the file
 * again first and changes its own keys in that copy, which is how comments and other keys survive.
 * The load and the save spell the key names separately, and the two have to agree for a value to
 * come back.
 */
#include "zorvane_settings.h"

#include <glibmm/keyfile.h>
#include <glibmm/miscutils.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "integer_text.h"
#include "layout_names.h"
#include "option_names.h"
#include "text_files.h"

namespace {
constexpr const char* ChipGroup = "chip";
constexpr const char* ImageGroup = "image";
constexpr const char* ProductionGroup = "production";
constexpr const char* WriteProtectGroup = "write-protect";

// The value at group/key, when the file has it.
std::optional<std::string> ValueOf(const Glib::KeyFile& file, const char* group, const char* key) {
  // The group is asked for first because has_key throws when the group itself is missing.
  if (!file.has_group(group) || !file.has_key(group, key)) return std::nullopt;
  // This is the raw text, with no key-file escapes undone. The save uses set_value, which adds
  // none, so a backslash comes back as it was.
  return file.get_value(group, key);
}

// The file at path into file, its comments and unknown keys kept for a save; false
// when there is none. Throws TFailed for a file that is not a regular one (a
// pipe would hold the program up) or does not parse.
bool ReadKeyFile(const std::string& path, Glib::KeyFile& file) {
  struct stat info;
  // Only ENOENT means that there is no file. After another stat error, such as EACCES, the read
  // below is still tried, so that a file out of reach is not taken for a missing one.
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
  const std::string text = ReadFileText(path);
  try {
    file.load_from_data(text, Glib::KEY_FILE_KEEP_COMMENTS | Glib::KEY_FILE_KEEP_TRANSLATIONS);
  } catch (const Glib::Error& error) {
    // Both callers catch TFailed alone, so GLib's parse error has to become one here.
    throw FileFailure(path, path + " does not parse: " + error.what() + ".");
  }
  return true;
}

// Without the key, into keeps the default it already holds and nothing is said; a text that parse
// rejects leaves it alone too, but adds a warning quoting the text.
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

// Free text has no wrong value, hence no warnings. A key that is present but empty does count: it
// sets "" even where the default is something else, as with the "{}" of serialFormat.
void TakeText(const Glib::KeyFile& file, const char* group, const char* key, std::string& into) {
  if (const auto text = ValueOf(file, group, key)) into = *text;
}

// A number from least to most.
auto NumberFrom(int64_t least, int64_t most) {
  // Both ends belong to the range: with 1 and 0xFFFF, the values 1 and 65535 pass, while 0 and
  // 65536 give nothing and end as a warning in Take.
  return [least, most](const std::string& text) -> std::optional<int64_t> {
    const std::optional<int64_t> value = ReadIntegerText(text);
    return value && *value >= least && *value <= most ? value : std::nullopt;
  };
}

// Takes just the two spellings that SaveSettings writes; "True" or "1" ends as a warning and the
// default.
std::optional<bool> TruthFromText(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// A value at its default is no key: the file says only what was chosen.
void Put(Glib::KeyFile& file, const char* group, const char* key, const std::string& value, const std::string& fallback) {
  if (value != fallback) {
    file.set_value(group, key, value);
  } else if (file.has_group(group) && file.has_key(group, key)) {
    // The file still holds what was read from disk. If macs-per-board was saved as 4 and is now
    // back at 1, a key left here would bring the 4 back at the next load.
    file.remove_key(group, key);
  }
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
  Take(file, path, ChipGroup, "page-size", PageSizeFromName, settings.pageSize, warnings);
  // An empty device counts as a bad value, so the default path stands and a warning is given;
  // TakeText would have stored the empty string.
  Take(file, path, ChipGroup, "device",
       [](const std::string& text) { return text.empty() ? std::nullopt : std::optional<std::string>(text); },
       settings.place.devicePath, warnings);
  Take(file, path, ChipGroup, "address", EepromAddressFromText, settings.place.address, warnings);
  Take(file, path, ImageGroup, "layout", LayoutFromName, settings.layout, warnings);
  TakeText(file, ProductionGroup, "log", settings.production.log);
  TakeText(file, WriteProtectGroup, "line", settings.writeProtect.line);
  Take(file, path, WriteProtectGroup, "active-low", TruthFromText, settings.writeProtect.activeLow, warnings);
  TProductionSettings& production = settings.production;
  Take(file, path, ProductionGroup, "serial-start", NumberFrom(0, INT32_MAX), production.serialStart, warnings);
  TakeText(file, ProductionGroup, "serial-format", production.serialFormat);
  TakeText(file, ProductionGroup, "mac-block", production.macBlock);
  Take(file, path, ProductionGroup, "macs-per-board", NumberFrom(1, 0xFFFF), production.macsPerBoard, warnings);
  TakeText(file, ProductionGroup, "template", production.customTemplate);
  TakeText(file, ProductionGroup, "registry", production.registry);
  TakeText(file, ProductionGroup, "station", production.station);
  Take(file, path, ProductionGroup, "wait-for-board", TruthFromText, production.waitForBoard, warnings);
  Take(file, path, ProductionGroup, "serials-from-scanner", TruthFromText, production.serialsScanned, warnings);
  TakeText(file, ProductionGroup, "operator", production.operatorName);
  TakeText(file, ProductionGroup, "uuid-from-serial", production.uuidNamespace);
  return settings;
}

void SaveSettings(const std::string& path, const TSettings& settings) {
  Glib::KeyFile file;
  try {
    // The result can be ignored: with no file yet, the key file stays empty and is written as a
    // new one.
    ReadKeyFile(path, file);
  } catch (const TFailed& failed) {
    // Going on would replace a file whose comments and other keys could not be taken over, so the
    // save ends here, before anything is written.
    TFailure kept = failed.failure;
    kept.detail += " It is not overwritten.";
    throw TFailed(kept);
  }
  // The chip and image keys are written even at their defaults, unlike those that go through Put
  // below.
  file.set_value(ChipGroup, "capacity", CapacityName(settings.capacity));
  file.set_value(ChipGroup, "page-size", PageSizeName(settings.pageSize));
  file.set_value(ChipGroup, "device", settings.place.devicePath);
  file.set_value(ChipGroup, "address", EepromAddressText(settings.place.address));
  file.set_value(ImageGroup, "layout", LayoutName(settings.layout));
  // Put compares with the same initial values that LoadSettings starts from, so a key left out
  // loads as the value it stood for.
  const TSettings defaults;
  const TProductionSettings& production = settings.production;
  const TProductionSettings& usual = defaults.production;
  Put(file, ProductionGroup, "log", settings.production.log, defaults.production.log);
  Put(file, WriteProtectGroup, "line", settings.writeProtect.line, defaults.writeProtect.line);
  Put(file, WriteProtectGroup, "active-low", settings.writeProtect.activeLow ? "true" : "false", "false");
  Put(file, ProductionGroup, "serial-start", std::to_string(production.serialStart), std::to_string(usual.serialStart));
  Put(file, ProductionGroup, "serial-format", production.serialFormat, usual.serialFormat);
  Put(file, ProductionGroup, "mac-block", production.macBlock, usual.macBlock);
  Put(file, ProductionGroup, "macs-per-board", std::to_string(production.macsPerBoard),
      std::to_string(usual.macsPerBoard));
  Put(file, ProductionGroup, "template", production.customTemplate, usual.customTemplate);
  Put(file, ProductionGroup, "registry", production.registry, usual.registry);
  Put(file, ProductionGroup, "station", production.station, usual.station);
  Put(file, ProductionGroup, "wait-for-board", production.waitForBoard ? "true" : "false",
      usual.waitForBoard ? "true" : "false");
  Put(file, ProductionGroup, "serials-from-scanner", production.serialsScanned ? "true" : "false",
      usual.serialsScanned ? "true" : "false");
  Put(file, ProductionGroup, "operator", production.operatorName, usual.operatorName);
  Put(file, ProductionGroup, "uuid-from-serial", production.uuidNamespace, usual.uuidNamespace);
  const std::string folder = Glib::path_get_dirname(path);
  // Makes the missing folders on the way as well, open to their owner alone. A folder that already
  // exists returns 0, so this can run on every save.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    throw FileFailure(folder, "Could not make the folder " + folder + ": " + std::strerror(errno) + ".", errno);
  ReplaceFileText(path, file.to_data());
}
