// The Atoms page: the image's layout in one line, a table of every atom, the data
// of the atom selected, and the problems, notes and fields of the image. Built
// from atoms_page.ui when a decoded image is first shown.
#pragma once

#include <gtkmm.h>

#include "atom_list_view.h"
#include "layout_scale.h"
#include "memo.h"
#include "shown_image.h"

// Trackable: the list's selection is connected to it, and the list outlives it.
class TAtomsPage : public sigc::trackable {
 public:
  explicit TAtomsPage(const TLayoutScale& scale);

  Gtk::Widget& Page() { return FPage; }
  Gtk::Widget& Tab() { return FTab; }
  // Every atom of a decoded image, the page on show.
  void Show(const TShownImage& shown);

 private:
  void ShowSelectedAtom();

  // Kept while the page lives: the page and its tab are the builder's until the
  // notebook takes them.
  Glib::RefPtr<Gtk::Builder> FBuilder;
  Gtk::Widget &FPage, &FTab;
  Gtk::Label& FLayout;
  TAtomListView& FAtoms;
  TMemo &FAtomData, &FProblems;
  TShownImage FShown;  // what the table lists
};
