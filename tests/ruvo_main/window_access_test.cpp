// The window by keyboard and screen reader: every field named after its caption,
// Tab in reading order past read-only boxes, a mnemonic for every menu item, an
// accelerator for the commands used most.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "accessible_tree.h"
#include "window_commands_fixture.h"

namespace {
// A test loads an image that fills all the pages, then walks them with ForEachPage and reads the
// widgets of the page on display.
class WindowAccess : public WindowCommands {
 protected:
  void LoadFullImage() {
    // The captions are asserted here so that a page missing from the image fails by name;
    // otherwise the walk over the pages would have less to check and still pass.
    w.LoadImageWithEveryPage();
    ASSERT_EQ((std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Custom [0]", "Atoms"}), Tabs());
  }
  // Shows each page in turn, with its tab's caption.
  template <class TVisit>
  void ForEachPage(TVisit visit) {
    auto& pages = w.Find<Gtk::Notebook>("pcDatas");
    for (int i = 0; i < pages.get_n_pages(); ++i) {
      pages.set_current_page(i);
      // GTK places widgets in a layout pass, so the page just switched to is laid out before the
      // visitor reads it.
      LayOut(*w.window);
      visit(pages.get_tab_label_text(*pages.get_nth_page(i)), *pages.get_nth_page(i));
    }
  }
};

// Tab moves on only in a window that has the keyboard; on the shared test display
// another test's window may have it.
void TellWindowItHasTheKeyboard(Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  // gdk_event_free gives back a reference to the event's window, so the event has to own one;
  // without the ref here the window would lose a reference that belongs to someone else.
  event->focus_change.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->focus_change.in = TRUE;
  // The event goes straight to the widget, so the result does not hang on which window the display
  // has given the keyboard.
  gtk_widget_send_focus_change(GTK_WIDGET(window.gobj()), event);
  gdk_event_free(event);
}

// The widget of the .ui that holds the focus: a combo box's, not its inner button's.
std::string UiName(Gtk::Widget* widget) {
  while (widget != nullptr && widget->get_name().substr(0, 3) == "Gtk") widget = widget->get_parent();
  // A widget without a name of its own reports its type, such as GtkToggleButton, which is why the
  // climb passes names beginning with Gtk. With no focus, or no named parent, the result is an
  // empty string.
  return widget != nullptr ? std::string(widget->get_name()) : "";
}

// Walks depth first: an item is visited before the items of its submenu. The visitor gets the
// shell the item sits in directly, so it can group items by menu.
void ForEachMenuItem(Gtk::MenuShell& menu, const std::function<void(Gtk::MenuShell&, Gtk::MenuItem&)>& visit) {
  for (Gtk::Widget* child : menu.get_children()) {
    auto* item = dynamic_cast<Gtk::MenuItem*>(child);
    // A separator is a menu item too by type, so it needs its own test; it has no caption to
    // check.
    if (item == nullptr || dynamic_cast<Gtk::SeparatorMenuItem*>(item) != nullptr) continue;
    visit(menu, *item);
    if (item->get_submenu() != nullptr) ForEachMenuItem(*item->get_submenu(), visit);
  }
}
}  // namespace

TEST_F(WindowAccess, EveryFieldAndButtonOnEveryPageHasANameAndABoxItsCaption) {
  LoadFullImage();
  std::map<std::string, std::string> names;
  ForEachPage([&](const std::string& tab, Gtk::Widget&) {
    for (const TAccessibleField& field : ShowingFields(*w.window)) {
      EXPECT_FALSE(field.name.empty()) << tab << ": " << field.widget->get_name() << " has no name";
      // Names are gathered over all pages first, because the boxes expected below are spread over
      // several of them.
      names[field.widget->get_name()] = field.name;
    }
  });
  const std::pair<const char*, const char*> expected[] = {
      {"eRPi", "Signature"},           {"eELen", "Total length (bytes)"}, {"eUUID", "UUID"},
      {"eProductID", "Product ID"},    {"eProductVer", "Product version"}, {"eVendor", "Vendor"},
      {"eProduct", "Product"},         {"eCurrentSupply", "Current supply (mA)"},
      {"eOverlayName", "Overlay name"}, {"eaVendorCRC", "CRC16"},        {"eaGPIOBank", "Bank drive"},
      {"eaGPIO4", "GPIO 4"},           {"eaCustomLen", "data length (bytes)"}, {"mDump", "Hex dump"},
      {"bNewUUID", "New UUID"},        {"bRemoveCustom", "Remove"},       {"tvAtoms", "Atoms"}};
  // A box that was not met in the walk is added by the lookup with an empty name, so it fails as a
  // mismatch.
  for (const auto& [box, name] : expected) EXPECT_EQ(name, names[box]) << box;
}

TEST_F(WindowAccess, ABoxLabelledByACaptionIsNamedAfterIt) {
  LoadFullImage();
  int labelled = 0;
  ForEachPage([&](const std::string& tab, Gtk::Widget&) {
    for (const TAccessibleField& field : ShowingFields(*w.window)) {
      if (field.caption.empty() || !dynamic_cast<Gtk::Entry*>(field.widget)) continue;
      ++labelled;
      // rfind from position 0 can match only at the start, so this is a prefix test: a box named
      // "Vendor" passes beside "Vendor:", while "Product" does not. An empty name would pass as
      // well; the test above rules that out.
      EXPECT_EQ(0u, field.caption.rfind(field.name, 0)) << tab << ": " << field.widget->get_name() << " is named \""
                                                        << field.name << "\" beside \"" << field.caption << "\"";
    }
  });
  // Without a lower bound the test would pass even if no caption were found beside a box.
  EXPECT_GE(labelled, 20);
}

TEST_F(WindowAccess, TabFollowsEachPageAsItReadsAndSkipsTheReadOnlyBoxes) {
  LoadFullImage();
  // The GPIO page is the longest: 6 controls and 28 pin boxes make 34 stops, 35 with the tabs.
  std::vector<std::string> gpio{"eaGPIOBank", "cbGpioPin", "cbGpioFunction", "cbGpioPull", "bSetGpio", "eaGPIOPower"};
  for (int pin = 0; pin < 28; ++pin) gpio.push_back("eaGPIO" + std::to_string(pin));
  const std::map<std::string, std::vector<std::string>> expected = {
      {"Buffer", {"mDump"}},
      {"Header", {}},
      {"Vendor", {"bNewUUID", "eProductID", "eProductVer", "eVendor", "eProduct", "eCurrentSupply", "eOverlayName"}},
      {"GPIO", gpio},
      {"Pins", {"daPins"}},
      {"Custom [0]", {"mCustom", "bReplaceCustom", "bAddCustom", "bRemoveCustom"}},
      {"Atoms", {"tvAtoms", "mAtomData", "mProblems"}}};
  ForEachPage([&](const std::string& tab, Gtk::Widget&) {
    // With no focus left over from the page before, Tab starts from the beginning of the window on
    // each page.
    w.window->unset_focus();
    TellWindowItHasTheKeyboard(*w.window);
    std::vector<std::string> stops;
    // The limit of 60 lies well above the longest page's 35 stops and ends the loop should the
    // focus circle without coming back to the first stop.
    while (stops.size() < 60 && w.window->child_focus(Gtk::DIR_TAB_FORWARD)) {
      const std::string stop = UiName(w.window->get_focus());
      if (!stops.empty() && stop == stops.front()) break;  // round again
      stops.push_back(stop);
    }
    // The tabs first: nothing right of the menu takes the focus while it shows nothing.
    ASSERT_FALSE(stops.empty()) << tab;
    // The assertion before this returns from the visit when the list is empty, so front() and
    // begin() + 1 have an element to stand on.
    EXPECT_EQ("pcDatas", stops.front()) << tab;
    EXPECT_EQ(expected.at(tab), std::vector<std::string>(stops.begin() + 1, stops.end())) << tab;
  });
  // Past by Tab, a read-only box still takes a click, to select and copy its text.
  for (const char* box : {"eRPi", "eUUID", "eaVendorCRC", "eaGPIOCRC"}) {
    auto& entry = w.Find<Gtk::Entry>(box);
    EXPECT_FALSE(entry.get_editable()) << box;
    // The box must stay focusable, so Tab's skipping cannot be done by clearing can-focus: GTK
    // would then refuse the focus to a click as well.
    EXPECT_TRUE(entry.get_can_focus()) << box;
  }
}

TEST_F(WindowAccess, EveryMenuItemHasAMnemonicOfItsOwnInItsMenu) {
  // Keys are kept per menu, since the same letter may serve again in another menu.
  std::map<Gtk::MenuShell*, std::set<guint>> keys;
  int items = 0;
  ForEachMenuItem(w.Find<Gtk::MenuBar>("hexMenu"), [&](Gtk::MenuShell& menu, Gtk::MenuItem& item) {
    ++items;
    auto* label = dynamic_cast<Gtk::Label*>(item.get_child());
    ASSERT_NE(nullptr, label) << item.get_name();
    // Lower case makes "S" and "s" in one menu count as the same key.
    const guint key = gdk_keyval_to_lower(label->get_mnemonic_keyval());
    // GTK reports a label without a mnemonic as VoidSymbol.
    EXPECT_NE(guint(GDK_KEY_VoidSymbol), key) << item.get_name() << " has no mnemonic";
    EXPECT_TRUE(keys[&menu].insert(key).second) << item.get_name() << " shares its mnemonic";
  });
  EXPECT_GE(items, 30);
}

TEST_F(WindowAccess, TheCommandsUsedMostHaveAccelerators) {
  // Each item records that its key reached it, and goes no further.
  std::string reached;
  std::vector<gulong> handlers;
  ForEachMenuItem(w.Find<Gtk::MenuBar>("hexMenu"), [&](Gtk::MenuShell&, Gtk::MenuItem& item) {
    // The lambda captures nothing, so the unary plus can turn it into the plain function pointer
    // that G_CALLBACK casts; the string to fill travels as the user data instead.
    handlers.push_back(g_signal_connect(item.gobj(), "activate", G_CALLBACK(+[](GtkMenuItem* self, std::string* to) {
      *to = gtk_widget_get_name(GTK_WIDGET(self));
      g_signal_stop_emission_by_name(self, "activate");
    }), &reached));
  });
  constexpr auto Control = GDK_CONTROL_MASK;
  // In C++ the two C flags combine to an integer, so the result is cast back.
  constexpr auto ShiftControl = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  const std::tuple<const char*, guint, GdkModifierType> keys[] = {
      {"miOpen", GDK_KEY_o, Control},        {"miSave", GDK_KEY_s, Control},       {"miQuit", GDK_KEY_q, Control},
      {"miLoad", GDK_KEY_r, Control},        {"miFlash", GDK_KEY_f, Control},      {"miVerify", GDK_KEY_v, ShiftControl},
      {"miBlank", GDK_KEY_b, Control},       {"miProgramNext", GDK_KEY_n, Control}, {"miInitAtoms", GDK_KEY_i, Control},
      {"miValidateAtom", GDK_KEY_Return, Control}};
  for (const auto& [item, key, modifiers] : keys) {
    // Cleared for each key, so the name left by the previous item cannot stand in for one that was
    // not reached.
    reached.clear();
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(w.window->gobj()), key, modifiers)) << item;
    EXPECT_EQ(item, reached) << gdk_keyval_name(key);
  }
}
