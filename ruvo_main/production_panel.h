// "Program next board" beside the menu: a status that counts the boards of
// this run and names the last one by its serial.
#pragma once

#include <gtkmm.h>

#include <string>

#include "production_run.h"

class TProductionPanel {
 public:
  explicit TProductionPanel(Gtk::Label& status) : FStatus(status) {}

  // The board just programmed, and the run's counts with it.
  void ShowBoard(const TBoardOutcome& board, const TProductionCounts& counts);

 private:
  Gtk::Label& FStatus;
};
