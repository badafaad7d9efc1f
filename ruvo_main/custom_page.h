// The page of one of the image's custom atoms ("Custom [1]"): its number,
// length and CRC, a dump of its data, and the buttons that replace it, add a
// custom atom and remove it. Built from custom_page.ui when an image with that
// many custom atoms is first shown.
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

// What the page's buttons do; replace and remove are given the page's custom atom, numbered from 0.
struct TCustomCommands {
  std::function<void(size_t custom)> replace, remove;
  std::function<void()> add;
};

class TCustomPage {
 public:
  TCustomPage(size_t custom, const TLayoutScale& scale, const TCustomCommands& commands);

  Gtk::Widget& Page() { return FPage; }
  Gtk::Widget& Tab() { return FTab; }
  // Its custom atom of a decoded image, the page on show. Its dump lets other events run.
  void Show(const TShownImage& shown, const TCustomPageTexts& texts);
  // Locked while a chip job runs, as the other commands that change the image.
  void SetCommandsSensitive(bool sensitive);

 private:

  // Kept while the page lives: the page and its tab are the builder's until the
  // notebook takes them.
  Glib::RefPtr<Gtk::Builder> FBuilder;
  Gtk::Widget &FPage, &FTab;
  TMemo& FData;
  std::vector<std::pair<Gtk::Entry*, std::string TCustomPageTexts::*>> FBoxes;
  std::vector<Gtk::Button*> FCommands;
};
