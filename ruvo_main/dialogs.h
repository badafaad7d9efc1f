// How the window talks to the user: message boxes and the two file dialogs.
// Kept free of the toolkit so that tests can answer in its place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chip_place.h"
#include "field_problem.h"
#include "i2c_buses.h"
#include "zorvane_settings.h"

enum class TMsgKind { Information, Warning, Error, Question };

// Closed: the box was closed without pressing any of its buttons. Flash and
// Erase change the chip, Discard and Remove throw away what is on screen: they look it.
enum class TMsgButton { Closed, OK, Cancel, Abort, Yes, No, Flash, Erase, Discard, Remove };

struct TMessage {
  TMsgKind kind = TMsgKind::Information;
  std::string text;
  std::string detail;  // a second, smaller paragraph; empty for none
  std::vector<TMsgButton> buttons{TMsgButton::OK};
  TMsgButton defaultButton = TMsgButton::OK;
  bool tableDetail = false;  // the detail has columns: shown in a fixed-width font
};

// The files chosen for one command each, beside the image files.
enum class TFileChoice { ImportSettings, ExportSettings, CustomData };

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // Shows the box modally; the pressed button, or Closed.
  virtual TMsgButton ShowMessage(const TMessage& message) = 0;
  // The chosen file, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseOpenFile() = 0;
  // A typed name without an extension gets ".hex", or ".eep" when the user chose
  // the raw image filter.
  virtual std::optional<std::string> ChooseSaveFile() = 0;
  // The chip's bus and address; buses are the ones found on this machine. The
  // bus comes back as typed (a number, a path or an adapter's name), once check takes it.
  virtual std::optional<TChipPlace> ChooseChipPlace(const TChipPlace& current, const std::vector<TI2cBus>& buses,
                                                    const TValueCheck<TChipPlace>& check) = 0;
  // "Settings > Write-protect line…": the line and the level that protects. A
  // value check refuses stays in the dialog, with why, until it passes or the
  // user cancels.
  virtual std::optional<TWriteProtectSetting> ChooseWriteProtectLine(const TWriteProtectSetting& current,
                                                                     const TValueCheck<TWriteProtectSetting>& check) = 0;
  // "Settings > Production…": what "Program next board" gives each board; checked the same way.
  virtual std::optional<TProductionSettings> ChooseProductionSettings(const TProductionSettings& current,
                                                                      const TValueCheck<TProductionSettings>& check) = 0;
  // A settings text to import or to export to (taken as typed), or the data of a custom atom.
  virtual std::optional<std::string> ChooseFile(TFileChoice choice) = 0;
  // Where "Program next board" appends its log.
  virtual std::optional<std::string> ChooseLogFile() = 0;
  virtual void ShowAbout() = 0;
};
