// The window's look beyond the theme: layout sizes over theme minimums, memo font, box backgrounds.
#pragma once

#include <gtkmm.h>

#include "layout_scale.h"

// Style classes of the read-only boxes, as main_window.ui gives them: decoded
// values (the Header page, the UUID) and the atom number/length/CRC rows.
constexpr const char* DecodedBoxClass = "decoded-box";
constexpr const char* AtomInfoBoxClass = "atom-info-box";
// The UUID box while it shows a UUID that is not in the image yet.
constexpr const char* PendingUuidClass = "pending-uuid";

// Styles the window, by its name, and everything in it.
void ApplyWindowStyle(Gtk::Window& window);
// The memos' monospaced font, 13 design pixels high.
void ApplyMemoStyle(Gtk::TextView& memo, const TLayoutScale& scale);
