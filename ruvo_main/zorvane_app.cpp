#include "zorvane_app.h"

#include <gtkmm.h>

int RunZorvane(TWindowSeams seams, TStartOptions options) {
  // In a Wayland session the compositor places the window; under X11 it opens
  // at its own place when it fits there (see PlaceOnScreen).
  gdk_set_allowed_backends("wayland,x11");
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
