// Takes the README's pictures of the real main window: a new HAT image built
// with "Init atoms" and "Validate" (ACME, Board, 1, 1), then the Buffer, Vendor
// and GPIO pages, and the Atoms page of the same built in "HAT layout", each
// written as a PNG into the folder given (default docs).
#include <gtkmm.h>

#include <cstdio>
#include <string>

#include "sim_24cxx.h"
#include "main_window.h"
#include "widget_lookup.h"

namespace {
void Settle() {
  // Let the window lay out and paint, including frames drawn after the first pass.
  const auto context = Glib::MainContext::get_default();
  for (int pass = 0; pass < 20; ++pass) {
    while (context->pending()) context->iteration(false);
    g_usleep(10000);
  }
}

void Type(Gtk::Window& window, const char* box, const char* text) {
  dynamic_cast<Gtk::Entry&>(*FindWidget(window, box)).set_text(text);
}

void Choose(Gtk::Window& window, const char* item) {
  dynamic_cast<Gtk::MenuItem&>(*FindWidget(window, item)).activate();
  Settle();
}

void Shoot(Gtk::Window& window, const char* page, const std::string& path) {
  auto& pages = dynamic_cast<Gtk::Notebook&>(*FindWidget(window, "pcDatas"));
  pages.set_current_page(pages.page_num(*FindWidget(window, page)));
  Settle();
  const auto gdkWindow = window.get_window();
  const auto picture = Gdk::Pixbuf::create(gdkWindow, 0, 0, gdkWindow->get_width(), gdkWindow->get_height());
  picture->save(path, "png");
  std::printf("%s\n", path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "docs";
  // The pictures show the defaults, whatever this user's settings.ini remembers.
  char config[] = "/tmp/zorvane-screenshots-XXXXXX";
  if (mkdtemp(config) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", config, 1);
  auto application = Gtk::Application::create("org.zorvane.Screenshots", Gio::APPLICATION_NON_UNIQUE);
  application->register_application();

  // A blank chip, so that the pictures do not depend on the machine's I2C bus.
  auto chip = TSim24Cxx::For(ec32);
  TWindowSeams seams;
  seams.makeCtlr = [chip](TEpromCapacity capacity, const TChipPlace& place) {
    return std::make_unique<THat_eeprom_ctlr>(capacity, place, chip, chip->Clock());
  };
  const std::unique_ptr<TfHatEeprom> made = TfHatEeprom::Create(seams);
  TfHatEeprom& window = *made;
  window.show();
  Settle();

  Choose(window, "miInitAtoms");
  Type(window, "eVendor", "ACME");
  Type(window, "eProduct", "Board");
  Type(window, "eProductID", "1");
  Type(window, "eProductVer", "1");
  Choose(window, "miValidateAtom");
  Shoot(window, "tsBuffer", folder + "/buffer-page.png");
  Shoot(window, "tsVendor", folder + "/vendor-page.png");
  Shoot(window, "tsGPIO", folder + "/gpio-page.png");

  // The same board in the platform's layout, its vendor atom selected.
  Choose(window, "miLayoutHat");
  Choose(window, "miValidateAtom");
  dynamic_cast<Gtk::TreeView&>(*FindWidget(window, "tvAtoms")).get_selection()->select(Gtk::TreePath("0"));
  Shoot(window, "tsAtoms", folder + "/atoms-page.png");
  return 0;
}
