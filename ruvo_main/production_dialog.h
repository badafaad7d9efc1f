// The "Production…" dialog, from production_dialog.ui: each board's serial,
// MACs and custom atom, and the registry and station that record it.
#pragma once

#include <gtkmm.h>

#include <optional>

#include "settings_dialog.h"
#include "zorvane_settings.h"

class TProductionDialog : public TSettingsDialog {
 public:
  TProductionDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder);

  // The settings as entered, once check takes them; nothing when cancelled.
  static std::optional<TProductionSettings> Run(Gtk::Window& owner, const TProductionSettings& current,
                                                const TValueCheck<TProductionSettings>& check);

 private:
  void Fill(const TProductionSettings& current);
  TProductionSettings Typed() const;

  Gtk::SpinButton &FSerialStart, &FMacsPerBoard;
  Gtk::Entry &FSerialFormat, &FMacBlock, &FRegistry, &FLog, &FStation, &FOperator, &FUuidNamespace;
  Gtk::FileChooserButton& FTemplate;
  Gtk::CheckButton &FWaitForBoard, &FSerialsScanned;
};
