// The Settings menu: the part, its page size, the layout, where the chip is,
// the write-protect line and the production settings, each remembered at once.
#include <iostream>

#include "board_settings.h"
#include "i2c_bus_choice.h"
#include "i2c_buses.h"
#include "main_window.h"
#include "registry_password.h"
#include "window_builder.h"
#include "window_tell.h"

void TfHatEeprom::ConnectSettings(const Glib::RefPtr<Gtk::Builder>& builder) {
  const std::pair<const char*, TEpromCapacity> capacities[] = {
      {"miC16", ec16},   {"miC32", ec32},   {"miC64", ec64},  {"miC128", ec128},
      {"miC256", ec256}, {"miC512", ec512}, {"miCM01", ec1024}};
  const std::pair<const char*, TPageSize> pageSizes[] = {
      {"miPageAuto", psAutomatic}, {"miPage8", ps8},     {"miPage16", ps16},  {"miPage32", ps32},
      {"miPage64", ps64},          {"miPage128", ps128}, {"miPage256", ps256}};
  const std::pair<const char*, TImageLayout> layouts[] = {
      {"miLayoutClassic", ilClassic}, {"miLayoutHat", ilHat}, {"miLayoutHatPlus", ilHatPlus}};
  const auto mark = [&](const auto& choices, auto remembered) {
    for (const auto& [id, value] : choices)
      if (value == remembered) BuiltWidget<Gtk::RadioMenuItem>(builder, id).set_active(true);
  };
  // The item a mark leaves is activated too: only the one switched on counts.
  const auto connect = [&](const auto& choices, auto choose) {
    for (const auto& [id, value] : choices) {
      auto& item = BuiltWidget<Gtk::RadioMenuItem>(builder, id);
      item.signal_activate().connect([this, &item, choose, value = value] {
        if (item.get_active()) (this->*choose)(value);
      });
      FChipCommands.push_back(&item);
    }
  };
  // All marks first: the item a mark leaves is activated too, and would choose itself.
  mark(capacities, FSettings.capacity);
  mark(pageSizes, FSettings.pageSize);
  mark(layouts, FSettings.layout);
  connect(capacities, &TfHatEeprom::miCapacityClick);
  connect(pageSizes, &TfHatEeprom::miPageSizeClick);
  connect(layouts, &TfHatEeprom::miLayoutClick);
}

void TfHatEeprom::miCapacityClick(TEpromCapacity capacity) {
  if (capacity == FCtlr->Capacity()) return;
  FCtlr->SetCapacity(capacity);
  FSettings.capacity = capacity;
  SaveSettings();
}

void TfHatEeprom::miPageSizeClick(TPageSize size) {
  if (size == FCtlr->PageSize()) return;
  FCtlr->SetPageSize(size);
  FSettings.pageSize = size;
  SaveSettings();
}

void TfHatEeprom::miLayoutClick(TImageLayout layout) {
  if (layout == FCtlr->Layout()) return;
  FCtlr->SetLayout(layout);
  FPages.LayoutChosen(layout);
  FSettings.layout = layout;
  SaveSettings();
}

void TfHatEeprom::miI2cDeviceClick() {
  // A bus typed that names none is refused in the dialog; the one it names is remembered as its path.
  const auto bus = [this](const TChipPlace& typed) { return ChooseI2cBus(typed.devicePath, FSeams.root); };
  std::optional<TChipPlace> place =
      FDialogs->ChooseChipPlace(FCtlr->Place(), I2cBuses(FSeams.root), [&](const TChipPlace& typed) {
        const TBusChoice chosen = bus(typed);
        return chosen.problem.empty() ? TFieldProblem{} : TFieldProblem{"eDevice", chosen.problem};
      });
  if (!place) return;
  place->devicePath = bus(*place).devicePath;
  FCtlr->SetPlace(*place);
  FSettings.place = *place;
  SaveSettings();
}

void TfHatEeprom::miWriteProtectLineClick() {
  const std::optional<TWriteProtectSetting> line =
      FDialogs->ChooseWriteProtectLine(FSettings.writeProtect, WriteProtectProblem);
  if (!line || *line == FSettings.writeProtect) return;
  FSettings.writeProtect = *line;
  SaveSettings();
}

void TfHatEeprom::miProductionClick() {
  std::optional<TProductionSettings> chosen =
      FDialogs->ChooseProductionSettings(FSettings.production, ProductionProblem);
  if (!chosen || !TakePasswordOut(chosen->registry, *FDialogs) || *chosen == FSettings.production) return;
  FSettings.production = *chosen;
  SaveSettings();
}

void TfHatEeprom::miAboutClick() { FDialogs->ShowAbout(); }

void TfHatEeprom::SaveSettings() {
  // The Program next board question names the chip, log and registry: after a
  // change, the next board asks again.
  FLastBoardImage.clear();
  FProductionRun.reset();
  try {
    ::SaveSettings(FOptions.settingsPath, FSettings);
  } catch (const TFailed& failed) {
    std::cerr << "zorvane: the settings are not remembered: " << failed.failure.detail << "\n";
  }
}
