// Bytes from the chip or a file shown in a box, whatever their encoding.
#pragma once

#include <gtkmm.h>

#include <string>

#include "valid_utf8.h"

inline void ShowBoxText(Gtk::Entry& box, const std::string& bytes) { box.set_text(ValidUtf8(bytes)); }
