// A plain gtkmm window with about as many widgets as Zorvane's main window and
// nothing else, to measure Zorvane's start-up against. Title "Bare".
#include <gtkmm.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "widget_count.h"

namespace {
// Builds a fixed tree of placeholder widgets in the window's constructor, with no handlers behind
// them. Widgets made in loops are heap-allocated and owned by one vector, while the single ones
// are plain members. With --count the tree is built and counted without being shown; otherwise it
// is built when the application is activated and stays until the run ends.
constexpr int Pages = 6;
constexpr int EntriesPerPage = 14;
constexpr int LabelsPerPage = 8;
constexpr int MenuItemsPerMenu = 5;

class TBareWindow : public Gtk::Window {
 public:
  TBareWindow() {
    set_title("Bare");
    set_default_size(700, 450);
    for (const char* caption : {"File", "Eeprom", "Atoms", "View", "Settings", "Help"}) {
      auto& top = Keep(std::make_unique<Gtk::MenuItem>(caption));
      auto& menu = Keep(std::make_unique<Gtk::Menu>());
      // View holds Station alone, Help About.
      const bool single = std::string(caption) == "View" || std::string(caption) == "Help";
      // Four menus get 5 items and two get 1, so 22 in all before the Settings extras.
      const int items = single ? 1 : MenuItemsPerMenu;
      for (int i = 0; i < items; ++i) menu.append(Keep(std::make_unique<Gtk::MenuItem>("Item")));
      if (std::string(caption) == "Settings") AddSettingsExtras(menu);
      top.set_submenu(menu);
      FMenu.append(top);
    }
    FRow.pack_start(FMenu, Gtk::PACK_EXPAND_WIDGET);
    FRow.pack_start(FProgress, Gtk::PACK_SHRINK);
    FRow.pack_start(FCancel, Gtk::PACK_SHRINK);
    FScroll.add(FMemo);
    FPages.append_page(FScroll, "Buffer");
    // Starts at 1 because the Buffer page above is the first of the six.
    for (int p = 1; p < Pages; ++p) {
      auto& page = Keep(std::make_unique<Gtk::Fixed>());
      for (int i = 0; i < EntriesPerPage; ++i) page.put(Keep(std::make_unique<Gtk::Entry>()), 140, 10 + 36 * i);
      for (int i = 0; i < LabelsPerPage; ++i) page.put(Keep(std::make_unique<Gtk::Label>("Label :")), 16, 16 + 36 * i);
      page.put(Keep(std::make_unique<Gtk::Button>("Button")), 548, 24);
      FPages.append_page(page, "Page");
    }
    FBox.pack_start(FRow, Gtk::PACK_SHRINK);
    FBox.pack_start(FPages, Gtk::PACK_EXPAND_WIDGET);
    add(FBox);
    show_all_children();
    // Must follow show_all_children, which would show both again. Hidden widgets still count,
    // since CountWidgets doesn't look at visibility.
    FProgress.hide();
    FCancel.hide();
  }

  // Children before the containers that hold them.
  ~TBareWindow() override {
    while (!FOwned.empty()) FOwned.pop_back();
  }

 private:
  // As Zorvane's Settings menu has them: two more sizes and a submenu of three.
  void AddSettingsExtras(Gtk::Menu& menu) {
    // With the five plain items and the submenu's parent, Settings ends up with 8 entries.
    for (int i = 0; i < 2; ++i) menu.append(Keep(std::make_unique<Gtk::MenuItem>("Item")));
    auto& parent = Keep(std::make_unique<Gtk::MenuItem>("Submenu"));
    auto& submenu = Keep(std::make_unique<Gtk::Menu>());
    for (int i = 0; i < 3; ++i) submenu.append(Keep(std::make_unique<Gtk::MenuItem>("Item")));
    parent.set_submenu(submenu);
    menu.append(parent);
  }

  template <class TWidget>
  TWidget& Keep(std::unique_ptr<TWidget> widget) {
    // Taken before the move empties the pointer. The widget itself stays put on the heap, so the
    // reference holds while FOwned grows.
    TWidget& kept = *widget;
    FOwned.push_back(std::move(widget));
    return kept;
  }

  // In order of creation, container first, so popping from the back destroys children first.
  std::vector<std::unique_ptr<Gtk::Widget>> FOwned;
  Gtk::Box FBox{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box FRow{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::MenuBar FMenu;
  Gtk::ProgressBar FProgress;
  Gtk::Button FCancel{"Cancel"};
  Gtk::Notebook FPages;
  Gtk::ScrolledWindow FScroll;
  Gtk::TextView FMemo;
};
}  // namespace

// With --count, prints how many widgets the window has and ends.
int main(int argc, char** argv) {
  // Has to come before GTK opens a display. StartToMappedMs waits for an X server to map the
  // window, which a Wayland one would never satisfy.
  gdk_set_allowed_backends("x11");
  if (argc > 1 && std::string(argv[1]) == "--count") {
    // Initialises GTK, which must happen before a widget is made.
    Gtk::Main kit;
    TBareWindow window;
    std::printf("%d\n", CountWidgets(window));
    return 0;
  }
  // Non-unique, so each start opens its own window instead of activating an instance already
  // running.
  const auto application = Gtk::Application::create("org.zorvane.Bare", Gio::APPLICATION_NON_UNIQUE);
  // Declared out here to outlive the handler and last through run().
  std::unique_ptr<TBareWindow> window;
  application->signal_activate().connect([&] {
    window = std::make_unique<TBareWindow>();
    application->add_window(*window);
    window->show();
  });
  return application->run();
}
