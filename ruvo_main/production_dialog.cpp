#include "production_dialog.h"

#include <cstdint>

#include "dialog_grid.h"

namespace {
void SetUp(Gtk::Entry& entry, const char* name, const std::string& text, const char* placeholder) {
  entry.set_name(name);
  entry.set_text(text);
  entry.set_placeholder_text(placeholder);
  entry.set_activates_default(true);
}

void SetUp(Gtk::SpinButton& spin, const char* name, int64_t least, int64_t most, int64_t value) {
  spin.set_name(name);
  spin.set_range(static_cast<double>(least), static_cast<double>(most));
  spin.set_increments(1, 10);
  spin.set_value(static_cast<double>(value));
  spin.set_activates_default(true);
}
}  // namespace

std::optional<TProductionSettings> RunProductionDialog(Gtk::Window& owner, const TProductionSettings& current) {
  Gtk::Dialog dialog("Production", owner, true);
  dialog.set_name("dlgProduction");
  AddCancelOk(dialog);

  Gtk::SpinButton serialStart, macsPerBoard;
  Gtk::Entry serialFormat, macBlock, registry, station;
  SetUp(serialStart, "sbSerialStart", 0, INT32_MAX, current.serialStart);
  SetUp(serialFormat, "eSerialFormat", current.serialFormat, "ACME-{:06}");
  SetUp(macBlock, "eMacBlock", current.macBlock, "02:12:34:00:00:00/24; empty for none");
  SetUp(macsPerBoard, "sbMacsPerBoard", 1, 0xFFFF, current.macsPerBoard);
  SetUp(registry, "eRegistry", current.registry, "production.sqlite or postgresql://…; empty: the log alone");
  SetUp(station, "eStation", current.station, "the host name");
  Gtk::FileChooserButton customTemplate("Custom template", Gtk::FILE_CHOOSER_ACTION_OPEN);
  customTemplate.set_name("fcbTemplate");
  if (!current.customTemplate.empty()) customTemplate.set_filename(current.customTemplate);
  Gtk::Button noTemplate("_None", true);
  noTemplate.signal_clicked().connect([&customTemplate] { customTemplate.unselect_all(); });
  Gtk::Box templateRow(Gtk::ORIENTATION_HORIZONTAL, 6);
  templateRow.pack_start(customTemplate, true, true);
  templateRow.pack_start(noTemplate, false, false);

  Gtk::Grid grid;
  PrepareDialogGrid(grid);
  AddDialogRow(grid, 0, "_Serial start :", serialStart);
  AddDialogRow(grid, 1, "Serial _format :", serialFormat);
  AddDialogRow(grid, 2, "_MAC block :", macBlock);
  AddDialogRow(grid, 3, "MACs _per board :", macsPerBoard);
  AddDialogRow(grid, 4, "Custom _template :", templateRow);
  AddDialogRow(grid, 5, "_Registry :", registry);
  AddDialogRow(grid, 6, "S_tation :", station);
  Gtk::CheckButton waitForBoard("_Wait for a board on the jig", true);
  waitForBoard.set_name("cbWaitForBoard");
  waitForBoard.set_active(current.waitForBoard);
  waitForBoard.set_tooltip_text("The station view programs a board once the jig sees it; unticked, Space starts each board.");
  grid.attach(waitForBoard, 1, 7);
  dialog.get_content_area()->pack_start(grid);
  dialog.show_all_children();

  if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
  TProductionSettings chosen;
  chosen.serialStart = serialStart.get_value_as_int();
  chosen.serialFormat = serialFormat.get_text();
  chosen.macBlock = macBlock.get_text();
  chosen.macsPerBoard = macsPerBoard.get_value_as_int();
  chosen.customTemplate = customTemplate.get_filename();
  chosen.registry = registry.get_text();
  chosen.station = station.get_text();
  chosen.waitForBoard = waitForBoard.get_active();
  return chosen;
}
