/*
 * Asks for the line and its level in a modal dialog filled in from the current setting, and builds
 * a new setting from the answers without checking what was typed.
 */
#include "write_protect_dialog.h"

#include "dialog_grid.h"

std::optional<TWriteProtectSetting> RunWriteProtectDialog(Gtk::Window& owner, const TWriteProtectSetting& current) {
  Gtk::Dialog dialog("Write-protect line", owner, true);
  dialog.set_name("dlgWriteProtect");
  AddCancelOk(dialog);

  Gtk::Entry line;
  line.set_name("eWpLine");
  line.set_text(current.line);
  line.set_placeholder_text("GPIO26 or gpiochip0:26; empty for none");
  line.set_activates_default(true);
  Gtk::CheckButton activeLow("WP protects when _low", true);
  activeLow.set_name("cbWpActiveLow");
  activeLow.set_active(current.activeLow);

  Gtk::Grid grid;
  PrepareDialogGrid(grid);
  AddDialogRow(grid, 0, "_Line :", line);
  grid.attach(activeLow, 1, 1);
  dialog.get_content_area()->pack_start(grid);
  dialog.show_all_children();

  // Cancel, Escape and closing the dialog each give a response other than OK, so they all count as
  // cancelled.
  if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
  return TWriteProtectSetting{line.get_text(), activeLow.get_active()};
}
