// The dialogs on screen: GTK message boxes and file choosers over the main window.
#pragma once

#include <gtkmm.h>

#include "dialogs.h"

class TGtkDialogs : public TDialogs {
 public:
  explicit TGtkDialogs(Gtk::Window& owner);

  TMsgButton ShowMessage(const TMessage& message) override;
  std::optional<std::string> ChooseOpenFile() override;
  std::optional<std::string> ChooseSaveFile() override;

 private:
  Gtk::Window& FOwner;
  Gtk::FileChooserDialog odFile;
  Gtk::FileChooserDialog sdFile;
};
