// The "Production…" dialog: each board's serial, MACs and custom atom, and
// the registry and station that record it.
#pragma once

#include <gtkmm.h>

#include <optional>

#include "zorvane_settings.h"

// The settings as entered; nothing when cancelled.
std::optional<TProductionSettings> RunProductionDialog(Gtk::Window& owner, const TProductionSettings& current);
