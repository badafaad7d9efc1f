// The "I2C device…" dialog, from chip_place_dialog.ui: which bus device and
// which address the chip is at.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "chip_place.h"
#include "settings_dialog.h"

class TChipPlaceDialog : public TSettingsDialog {
 public:
  TChipPlaceDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder);

  // Offers the bus devices found (a path can be typed too) and the addresses
  // with their meanings; the place chosen, or nothing when cancelled.
  static std::optional<TChipPlace> Run(Gtk::Window& owner, const TChipPlace& current,
                                       const std::vector<std::string>& devices);

 private:
  void Fill(const TChipPlace& current, const std::vector<std::string>& devices);
  // Why the device typed cannot be used, or nothing.
  TFieldProblem Problem() const;

  Gtk::ComboBoxText& FDevice;
  Gtk::ComboBoxText& FAddress;
};
