// What the settings dialogs share: each comes from its own .ui in the program's
// resources, with Cancel and OK (the default) and a line under the fields that
// says why a value is refused, while the dialog stays open with what was typed.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "dialogs.h"
#include "window_builder.h"

class TSettingsDialog : public Gtk::Dialog {
 public:
  TSettingsDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder);

 protected:
  // Runs the dialog until it is cancelled (false) or check, reading the fields,
  // finds nothing wrong (true). A refusal is said under the fields and the
  // focus goes to the field at fault.
  bool RunUntilAccepted(const std::function<TFieldProblem()>& check);

  Glib::RefPtr<Gtk::Builder> FBuilder;

 private:
  Gtk::Label& FProblem;
};

// The dialog of that id from uiFile in the resources, over owner; the caller's to delete.
template <class TDialog>
std::unique_ptr<TDialog> LoadSettingsDialog(const char* uiFile, const char* id, Gtk::Window& owner) {
  const Glib::RefPtr<Gtk::Builder> builder = ResourceBuilder(uiFile);
  std::unique_ptr<TDialog> dialog(&BuiltDerivedWidget<TDialog>(builder, id));
  dialog->set_transient_for(owner);
  return dialog;
}
