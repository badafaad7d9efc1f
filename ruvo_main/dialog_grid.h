// The settings dialogs' form: a caption with its mnemonic left of each field, Cancel and OK.
#pragma once

#include <gtkmm.h>

// Cancel and OK, OK the default.
void AddCancelOk(Gtk::Dialog& dialog);
// A grid of caption and field rows, spaced as the window's other dialogs.
void PrepareDialogGrid(Gtk::Grid& grid);
// caption ("_Line :") at the left of row, field right of it, the caption's key taking field.
void AddDialogRow(Gtk::Grid& grid, int row, const char* caption, Gtk::Widget& field);
