// "Program next board" beside the menu: each board's line in the production log,
// and a status that counts the good boards of this run and names the last one.
#pragma once

#include <gtkmm.h>

#include <string>

#include "dialogs.h"

class TProductionPanel {
 public:
  explicit TProductionPanel(Gtk::Label& status) : FStatus(status) {}

  // Logs the board in logPath, saying in a box when the log cannot be written,
  // then shows the tally.
  void RecordBoard(TDialogs& dialogs, const std::string& logPath, const std::string& uuid, bool passed);

 private:
  // The status's tooltip holds it whole: a long one gives way to the menu.
  void ShowStatus(const std::string& text);

  Gtk::Label& FStatus;
  unsigned FBoardsProgrammed = 0;  // in this run
};
