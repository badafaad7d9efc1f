// The station view: a large window over the main one while a production run
// goes board after board, with the verdict for the board in the jig (WAITING,
// WRITING, PASS in green, FAIL in red), its serial and MACs, the reason of a
// failure, the counts and the last boards. Space, or Enter in the scanner box,
// programs the next board when the jig has no presence detection; Escape stops
// after the board in progress.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "station_runner.h"
#include "station_state.h"

class TStationWindow : public Gtk::Window {
 public:
  // Shown over owner, the run started on chip; closed is called once the run has
  // ended and the view is to go (the owner then deletes it, not from within).
  // serials: where the scanner box hands each board's serial to the run, when
  // the run takes them from it; else the box only starts the next board.
  static std::unique_ptr<TStationWindow> Create(Gtk::Window& owner, std::shared_ptr<TProductionRun> run,
                                                std::shared_ptr<TChipAccess> chip,
                                                std::shared_ptr<TScannedSerials> serials, std::function<void()> closed);
  // Called by the builder, through Create.
  TStationWindow(BaseObjectType* window, const Glib::RefPtr<Gtk::Builder>& builder,
                 std::shared_ptr<TProductionRun> run, std::shared_ptr<TChipAccess> chip,
                 std::shared_ptr<TScannedSerials> serials, std::function<void()> closed);

  const TStationState& State() const { return FState; }
  void NextBoard();
  // Stops after the board in progress; once the run has ended, closes the view.
  void Stop();

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_delete_event(GdkEventAny* event) override;

 private:
  void ShowState();
  void ScannerEntered();

  Gtk::Label &FWord, &FSerial, &FMacs, &FReason, &FHint, &FCounts;
  Gtk::ListBox& FBoards;
  Gtk::Entry& FScanner;
  Gtk::Button& FNext;
  std::shared_ptr<TScannedSerials> FSerials;
  std::function<void()> FClosed;
  bool FCloseWhenEnded = false;
  TStationState FState;
  TStationRunner FRunner;  // last: its worker stops before the widgets go
};
