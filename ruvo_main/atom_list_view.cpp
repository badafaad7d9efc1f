/*
 * Fills a Gtk tree view from a list store that is rebuilt whole on each Show. Each row also
 * carries its place in the given vector in a column that is not displayed, and Selected reads it
 * back, so callers can index their own list.
 */
#include "atom_list_view.h"

TAtomListView::TAtomListView(BaseObjectType* view, const Glib::RefPtr<Gtk::Builder>&)
    : Gtk::TreeView(view), FRows(Gtk::ListStore::create(FColumns)) {
  set_model(FRows);
  append_column("#", FColumns.index);
  append_column("Type", FColumns.type);
  append_column("Offset", FColumns.offset);
  append_column("Length", FColumns.length);
  append_column("CRC", FColumns.crc);
  append_column("Check", FColumns.check);
  get_selection()->set_mode(Gtk::SELECTION_SINGLE);
}

void TAtomListView::Show(const std::vector<TAtomRow>& rows) {
  FRows->clear();
  // Counted here, because row.index goes into a column of display text.
  unsigned position = 0;
  for (const TAtomRow& row : rows) {
    Gtk::TreeModel::Row line = *FRows->append();
    line[FColumns.index] = row.index;
    line[FColumns.type] = row.type;
    line[FColumns.offset] = row.offset;
    line[FColumns.length] = row.length;
    line[FColumns.crc] = row.crc;
    line[FColumns.check] = row.check;
    line[FColumns.position] = position++;
  }
}

std::optional<size_t> TAtomListView::Selected() {
  const Gtk::TreeModel::iterator selected = get_selection()->get_selected();
  if (!selected) return std::nullopt;
  return static_cast<size_t>((*selected)[FColumns.position]);
}
