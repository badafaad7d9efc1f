// The Atoms page's table: one row per atom of the decoded image.
#pragma once

#include <gtkmm.h>

#include <optional>
#include <vector>

#include "atom_report.h"

class TAtomListView : public Gtk::TreeView {
 public:
  // main_window.ui's tree view, given the columns.
  TAtomListView(BaseObjectType* view, const Glib::RefPtr<Gtk::Builder>&);
  void Show(const std::vector<TAtomRow>& rows);
  // The list position of the selected row, if one is.
  std::optional<size_t> Selected();

 private:
  struct TColumns : Gtk::TreeModelColumnRecord {
    TColumns() {
      for (auto* column : {&index, &type, &offset, &length, &crc, &check}) add(*column);
      add(position);
    }
    Gtk::TreeModelColumn<Glib::ustring> index, type, offset, length, crc, check;
    Gtk::TreeModelColumn<unsigned> position;
  };
  TColumns FColumns;
  Glib::RefPtr<Gtk::ListStore> FRows;
};
