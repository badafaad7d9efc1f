/*
 * Carries production settings into a dialog's widgets and back out. Run loads the dialog, fills it
 * from the current settings and lets the user edit until the check accepts what Typed reads, or
 * the dialog is cancelled. Fill and Typed mirror each other, so a setting added to one has to be
 * added to the other or it is lost on the way.
 */
#include "production_dialog.h"

#include <cstdint>

TProductionDialog::TProductionDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder)
    : TSettingsDialog(dialog, builder),
      FSerialStart(BuiltWidget<Gtk::SpinButton>(builder, "sbSerialStart")),
      FMacsPerBoard(BuiltWidget<Gtk::SpinButton>(builder, "sbMacsPerBoard")),
      FSerialFormat(BuiltWidget<Gtk::Entry>(builder, "eSerialFormat")),
      FMacBlock(BuiltWidget<Gtk::Entry>(builder, "eMacBlock")),
      FRegistry(BuiltWidget<Gtk::Entry>(builder, "eRegistry")),
      FLog(BuiltWidget<Gtk::Entry>(builder, "eLog")),
      FStation(BuiltWidget<Gtk::Entry>(builder, "eStation")),
      FOperator(BuiltWidget<Gtk::Entry>(builder, "eOperator")),
      FUuidNamespace(BuiltWidget<Gtk::Entry>(builder, "eUuidNamespace")),
      FTemplate(BuiltWidget<Gtk::FileChooserButton>(builder, "fcbTemplate")),
      FWaitForBoard(BuiltWidget<Gtk::CheckButton>(builder, "cbWaitForBoard")),
      FSerialsScanned(BuiltWidget<Gtk::CheckButton>(builder, "cbSerialsScanned")) {
  // The ranges are set before Fill runs, because a spin button clamps a value to the range it has
  // at that moment. The upper end is the largest value get_value_as_int can return.
  FSerialStart.set_range(0, INT32_MAX);
  // At least one MAC for each board: a 0 passed to Fill shows as 1, and 65535 is the most.
  FMacsPerBoard.set_range(1, 0xFFFF);
  for (Gtk::SpinButton* spin : {&FSerialStart, &FMacsPerBoard}) spin->set_increments(1, 10);
  // Gives the user a way back to no template; get_filename then returns an empty string.
  BuiltWidget<Gtk::Button>(builder, "bNoTemplate").signal_clicked().connect([this] { FTemplate.unselect_all(); });
}

void TProductionDialog::Fill(const TProductionSettings& current) {
  FSerialStart.set_value(static_cast<double>(current.serialStart));
  FSerialFormat.set_text(current.serialFormat);
  FMacBlock.set_text(current.macBlock);
  FMacsPerBoard.set_value(static_cast<double>(current.macsPerBoard));
  // Empty stands for no template, so the chooser is left without a selection and Typed reads empty
  // again.
  if (!current.customTemplate.empty()) FTemplate.set_filename(current.customTemplate);
  FRegistry.set_text(current.registry);
  FLog.set_text(current.log);
  FStation.set_text(current.station);
  FOperator.set_text(current.operatorName);
  FUuidNamespace.set_text(current.uuidNamespace);
  FWaitForBoard.set_active(current.waitForBoard);
  FSerialsScanned.set_active(current.serialsScanned);
}

TProductionSettings TProductionDialog::Typed() const {
  TProductionSettings typed;
  typed.serialStart = FSerialStart.get_value_as_int();
  typed.serialFormat = FSerialFormat.get_text();
  typed.macBlock = FMacBlock.get_text();
  typed.macsPerBoard = FMacsPerBoard.get_value_as_int();
  typed.customTemplate = FTemplate.get_filename();
  typed.registry = FRegistry.get_text();
  typed.log = FLog.get_text();
  typed.station = FStation.get_text();
  typed.operatorName = FOperator.get_text();
  typed.uuidNamespace = FUuidNamespace.get_text();
  typed.waitForBoard = FWaitForBoard.get_active();
  typed.serialsScanned = FSerialsScanned.get_active();
  return typed;
}

std::optional<TProductionSettings> TProductionDialog::Run(Gtk::Window& owner, const TProductionSettings& current,
                                                          const TValueCheck<TProductionSettings>& check) {
  const auto dialog = LoadSettingsDialog<TProductionDialog>("production_dialog.ui", "dlgProduction", owner);
  dialog->Fill(current);
  // The check gets freshly read values at each attempt. A false result means the dialog ended
  // without accepted values, so the caller gets nothing and its current settings stay as they
  // were.
  if (!dialog->RunUntilAccepted([&] { return check(dialog->Typed()); })) return std::nullopt;
  // Read while the dialog still exists; it is destroyed on return, so the settings go out by
  // value.
  return dialog->Typed();
}
