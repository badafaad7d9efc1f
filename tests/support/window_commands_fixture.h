// A main window over a simulated chip, driven through its menu as a person would,
// with the dialogs answered by a script.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window_harness.h"

class WindowCommands : public testing::Test {
 protected:
  explicit WindowCommands(std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32)) : w(std::move(chip)) {}

  // Chooses the menu item and waits for what it started to end.
  void Choose(const char* item) {
    Start(item);
    FinishJob(*w.window);
  }
  // Loads a chip that holds no HAT image, which the window then says in a box.
  void LoadChipWithoutHeader() {
    w.dialogs->AnswerMessage(TMsgButton::OK);
    Choose("miLoad");
  }
  // Chooses the menu item; a chip job it starts goes on running.
  void Start(const char* item) {
    w.Find<Gtk::MenuItem>(item).activate();
    RunPendingEvents();
  }
  std::string Text(const char* box) { return w.Find<Gtk::Entry>(box).get_text(); }
  void Type(const char* box, const std::string& text) { w.Find<Gtk::Entry>(box).set_text(text); }
  std::vector<std::string> Tabs() { return VisibleTabs(w.Find<Gtk::Notebook>("pcDatas")); }
  std::string PageOnDisplay() {
    auto& pages = w.Find<Gtk::Notebook>("pcDatas");
    return pages.get_current_page() < 0 ? "" : pages.get_nth_page(pages.get_current_page())->get_name();
  }
  std::vector<std::string> Dump() { return MemoLines(w.Find<Gtk::TextView>("mDump")); }
  const std::vector<TMessage>& Messages() { return w.dialogs->Messages(); }
  void InitAndValidate(const std::string& vendor, const std::string& product, const std::string& id,
                       const std::string& version) {
    Choose("miInitAtoms");
    Type("eVendor", vendor);
    Type("eProduct", product);
    Type("eProductID", id);
    Type("eProductVer", version);
    Choose("miValidateAtom");
  }

  TWindowUnderTest w;
};
