// The page of the image's first custom atom: its number, length and CRC, a dump
// of its data, and the buttons that replace, add and remove custom atoms. Built
// from custom_page.ui when an image with a custom atom is first shown.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "atom_page_texts.h"
#include "layout_scale.h"
#include "memo.h"
#include "shown_image.h"

// What the page's buttons do.
struct TCustomCommands {
  std::function<void()> replace, add, remove;
};

class TCustomPage {
 public:
  TCustomPage(const TLayoutScale& scale, const TCustomCommands& commands);

  Gtk::Widget& Page() { return FPage; }
  Gtk::Widget& Tab() { return FTab; }
  // The first custom atom of a decoded image, the page on show. Its dump lets
  // other events run.
  void Show(const TShownImage& shown, const TAtomPageTexts& texts);
  // Locked while a chip job runs, as the other commands that change the image.
  void SetCommandsSensitive(bool sensitive);

 private:

  // Kept while the page lives: the page and its tab are the builder's until the
  // notebook takes them.
  Glib::RefPtr<Gtk::Builder> FBuilder;
  Gtk::Widget &FPage, &FTab;
  TMemo& FData;
  std::vector<std::pair<Gtk::Entry*, std::string TAtomPageTexts::*>> FBoxes;
  std::vector<Gtk::Button*> FCommands;
};
