// The "Write-protect line…" dialog: the jig's GPIO line on the EEPROM's WP pin.
#pragma once

#include <gtkmm.h>

#include <optional>

#include "zorvane_settings.h"

// The line as typed (empty: none) and its level; nothing when cancelled.
std::optional<TWriteProtectSetting> RunWriteProtectDialog(Gtk::Window& owner, const TWriteProtectSetting& current);
