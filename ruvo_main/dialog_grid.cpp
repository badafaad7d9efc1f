/*
 * Builds the common parts of a dialog form: its closing buttons, the grid's spacing and its rows.
 */
#include "dialog_grid.h"

void AddCancelOk(Gtk::Dialog& dialog) {
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_OK", Gtk::RESPONSE_OK);
  dialog.set_default_response(Gtk::RESPONSE_OK);
}

void PrepareDialogGrid(Gtk::Grid& grid) {
  grid.set_row_spacing(8);
  grid.set_column_spacing(12);
  grid.set_border_width(12);
}

void AddDialogRow(Gtk::Grid& grid, int row, const char* caption, Gtk::Widget& field) {
  // The managed label is deleted along with its grid; field is only referenced.
  auto* label = Gtk::manage(new Gtk::Label(caption, true));
  label->set_mnemonic_widget(field);
  label->set_xalign(0);
  grid.attach(*label, 0, row);
  grid.attach(field, 1, row);
}
