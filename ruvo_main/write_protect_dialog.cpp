/*
 * Fills the dialog from the current setting, runs it until the check accepts what is typed or the
 * user cancels, and returns the typed values.
 */
#include "write_protect_dialog.h"

TWriteProtectDialog::TWriteProtectDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder)
    : TSettingsDialog(dialog, builder),
      FLine(BuiltWidget<Gtk::Entry>(builder, "eWpLine")),
      FActiveLow(BuiltWidget<Gtk::CheckButton>(builder, "cbWpActiveLow")) {}

std::optional<TWriteProtectSetting> TWriteProtectDialog::Run(Gtk::Window& owner, const TWriteProtectSetting& current,
                                                             const TValueCheck<TWriteProtectSetting>& check) {
  const auto dialog = LoadSettingsDialog<TWriteProtectDialog>("write_protect_dialog.ui", "dlgWriteProtect", owner);
  dialog->FLine.set_text(current.line);
  dialog->FActiveLow.set_active(current.activeLow);
  if (!dialog->RunUntilAccepted([&] { return check(dialog->Typed()); })) return std::nullopt;
  // Read from the widgets again, so the result must be built while the dialog still exists.
  return dialog->Typed();
}
