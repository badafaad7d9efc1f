// The "Write-protect line…" dialog, from write_protect_dialog.ui: the jig's
// GPIO line on the EEPROM's WP pin.
#pragma once

#include <gtkmm.h>

#include <optional>

#include "settings_dialog.h"
#include "zorvane_settings.h"

class TWriteProtectDialog : public TSettingsDialog {
 public:
  TWriteProtectDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder);

  // The line as typed (empty: none) and its level, once check takes them; nothing when cancelled.
  static std::optional<TWriteProtectSetting> Run(Gtk::Window& owner, const TWriteProtectSetting& current,
                                                 const TValueCheck<TWriteProtectSetting>& check);

 private:
  TWriteProtectSetting Typed() const { return {FLine.get_text(), FActiveLow.get_active()}; }

  Gtk::Entry& FLine;
  Gtk::CheckButton& FActiveLow;
};
