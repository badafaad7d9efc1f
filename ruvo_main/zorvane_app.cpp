#include "zorvane_app.h"

#include <gtkmm.h>

int RunZorvane(TWindowSeams seams, TStartOptions options) {
  // The layout is placed in screen pixels, which only X11 lets a window choose.
  gdk_set_allowed_backends("x11");
  // Copies started side by side each keep their own window.
  const auto application = Gtk::Application::create("org.zorvane.Zorvane", Gio::APPLICATION_NON_UNIQUE);
  std::unique_ptr<TfHatEeprom> fHatEeprom;
  application->signal_activate().connect([&] {
    fHatEeprom = TfHatEeprom::Create(std::move(seams), std::move(options));
    application->add_window(*fHatEeprom);
    fHatEeprom->show();
  });
  const int status = application->run();
  fHatEeprom.reset();
  return status;
}
