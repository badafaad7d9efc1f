// The "I2C device…" dialog, from chip_place_dialog.ui: which bus and which
// address the chip is at.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <vector>

#include "chip_place.h"
#include "i2c_buses.h"
#include "settings_dialog.h"

class TChipPlaceDialog : public TSettingsDialog {
 public:
  TChipPlaceDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder);

  // Offers the buses found with their adapters' names (a number, a path or a
  // name can be typed too) and the addresses with their meanings; the place
  // chosen, its bus as typed, once check takes it; nothing when cancelled.
  static std::optional<TChipPlace> Run(Gtk::Window& owner, const TChipPlace& current, const std::vector<TI2cBus>& buses,
                                       const TValueCheck<TChipPlace>& check);

 private:
  void Fill(const TChipPlace& current, const std::vector<TI2cBus>& buses);
  std::optional<TChipPlace> Typed() const;

  Gtk::ComboBox& FDevice;
  Gtk::ComboBoxText& FAddress;
};
