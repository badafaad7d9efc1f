// What the program remembers across runs: chip size and page size, build layout,
// the chip's device and address, the write-protect line, the production log and
// what "Program next board" gives each board. A GLib key file, settings.ini, under
// the XDG config folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chip_place.h"
#include "image_layout.h"
#include "part_sizes.h"

// The jig's GPIO line on the EEPROM's WP pin; no line: it is left alone.
struct TWriteProtectSetting {
  std::string line;        // "GPIO26" or "gpiochip0:26"; empty for none
  bool activeLow = false;  // the rare board whose WP protects when low
  bool operator==(const TWriteProtectSetting& other) const {
    return line == other.line && activeLow == other.activeLow;
  }
};

// What "Program next board" gives each board, and where it records it.
struct TProductionSettings {
  int64_t serialStart = 1;  // when the registry has handed out none as high
  std::string serialFormat = "{}";
  std::string macBlock;  // "02:12:34:00:00:00/24"; empty: no MAC addresses
  int64_t macsPerBoard = 1;
  std::string customTemplate;  // the text file of the board's custom atom; empty for none
  std::string registry;        // SQLite file or postgresql:// URL; empty: production.sqlite beside the log
  std::string station;         // empty: the host name
  // The station view waits for the jig to see a board; else Space starts each one.
  bool waitForBoard = true;
  // The station view takes each board's serial from its scanner box, not counted.
  bool serialsScanned = false;
  std::string operatorName;   // empty: the user's name
  std::string uuidNamespace;  // each board's UUID from its serial in this namespace UUID; empty: a fresh one
  std::string log;            // the CSV each board is appended to; empty: none (asked for without a registry)
  bool operator==(const TProductionSettings& other) const {
    return serialStart == other.serialStart && serialFormat == other.serialFormat && macBlock == other.macBlock &&
           macsPerBoard == other.macsPerBoard && customTemplate == other.customTemplate &&
           registry == other.registry && station == other.station && waitForBoard == other.waitForBoard &&
           serialsScanned == other.serialsScanned && operatorName == other.operatorName &&
           uuidNamespace == other.uuidNamespace && log == other.log;
  }
};

struct TSettings {
  TEpromCapacity capacity = ec32;
  TPageSize pageSize = psAutomatic;
  TImageLayout layout = ilClassic;
  TChipPlace place;
  TWriteProtectSetting writeProtect;
  TProductionSettings production;
};

// $XDG_CONFIG_HOME/zorvane/settings.ini, or ~/.config/zorvane/settings.ini.
std::string SettingsPath();

// A missing file gives the defaults. A file that is not a regular one (never
// waited on), that does not parse, or a value out of range is ignored (the
// default stands) with a line in warnings.
TSettings LoadSettings(const std::string& path, std::vector<std::string>& warnings);

// Replaces the file whole (a new file renamed over the old) with these values,
// keeping its comments and other keys, making its folder when needed; a value
// back at its default leaves the file without its key. A file
// that is not a regular one or does not parse is never overwritten. Throws
// TFailed (FileError) naming the path and the cause.
void SaveSettings(const std::string& path, const TSettings& settings);
