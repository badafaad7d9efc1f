/*
 * Runs a settings dialog again and again until its fields pass a check or the user leaves it
 * without OK.
 */
#include "settings_dialog.h"

TSettingsDialog::TSettingsDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder)
    : Gtk::Dialog(dialog), FBuilder(builder), FProblem(BuiltWidget<Gtk::Label>(builder, "lDialogProblem")) {
  set_default_response(Gtk::RESPONSE_OK);
}

bool TSettingsDialog::RunUntilAccepted(const std::function<TFieldProblem()>& check) {
  // A response other than OK, closing the window included, ends the loop as a cancel.
  while (run() == Gtk::RESPONSE_OK) {
    const TFieldProblem problem = check();
    if (problem.text.empty()) return true;
    FProblem.set_text(problem.text);
    FProblem.show();
    Gtk::Widget* field = nullptr;
    FBuilder->get_widget(problem.field, field);
    if (field != nullptr) field->grab_focus();
  }
  return false;
}
