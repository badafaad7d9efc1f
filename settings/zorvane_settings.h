// What the program remembers across runs: chip size, build layout, the chip's
// device and address, the production log. A GLib key file, settings.ini, under
// the XDG config folder.
#pragma once

#include <string>
#include <vector>

#include "chip_place.h"
#include "hat_types.h"
#include "image_layout.h"

struct TSettings {
  TEpromCapacity capacity = ec32;
  TImageLayout layout = ilClassic;
  TChipPlace place;
  std::string productionLog;  // the CSV "Program next board" appends to; empty until chosen
};

// $XDG_CONFIG_HOME/zorvane/settings.ini, or ~/.config/zorvane/settings.ini.
std::string SettingsPath();

// A missing file gives the defaults. A file that is not a regular one (never
// waited on), that does not parse, or a value out of range is ignored (the
// default stands) with a line in warnings.
TSettings LoadSettings(const std::string& path, std::vector<std::string>& warnings);

// Replaces the file whole (a new file renamed over the old) with these values,
// keeping its comments and other keys, making its folder when needed. A file
// that is not a regular one or does not parse is never overwritten. Throws
// TFailed (FileError) naming the path and the cause.
void SaveSettings(const std::string& path, const TSettings& settings);
