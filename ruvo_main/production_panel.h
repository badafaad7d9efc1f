// "Program next board" beside the menu: a status that counts the good boards of
// this run and names the last one.
#pragma once

#include <gtkmm.h>

#include <string>

class TProductionPanel {
 public:
  explicit TProductionPanel(Gtk::Label& status) : FStatus(status) {}

  // The board just programmed, with its UUID as the log holds it.
  void ShowBoard(const std::string& uuid, bool passed);

 private:
  // The status's tooltip holds it whole: a long one gives way to the menu.
  void ShowStatus(const std::string& text);

  Gtk::Label& FStatus;
  unsigned FBoardsProgrammed = 0;  // in this run
};
