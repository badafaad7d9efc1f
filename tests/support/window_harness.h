// Running the main window in a test: GTK started once per process, the window
// built over a simulated chip with scripted dialogs, widgets found by name.
#pragma once

#include <gtkmm.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_system_tree.h"
#include "gated_device.h"
#include "recording_gpio_lines.h"
#include "scripted_dialogs.h"
#include "sim_24cxx.h"
#include "main_window.h"
#include "widget_lookup.h"

// Keeps the toolkit away from the user's settings and accessibility bus and opens
// the display under test; from then on any GLib, GTK or Pango warning or critical
// fails the running test.
void PrepareGtkTestEnvironment();
// The same, and GTK started for this process on the display under test, with an
// application of the tests' own.
void StartGtkForTests();

// Runs window events until none are pending.
void RunPendingEvents();
// Runs window events until the window's chip job has ended and its result is shown.
void FinishJob(TfHatEeprom& window);
// Runs pending events and lays the window out at once, as its next frame would.
void LayOut(Gtk::Window& window);

// The memo's lines, split at line feeds.
std::vector<std::string> MemoLines(Gtk::TextView& memo);

// The window's seams over a simulated chip, remembering the controller and
// dialogs they made (both owned by the window).
struct TTestSeams {
  explicit TTestSeams(std::shared_ptr<TSim24Cxx> chip);
  ~TTestSeams();
  TWindowSeams Seams();
  // Start-up options with a settings file of this window's own, missing at first.
  TStartOptions Options() const;

  std::string settingsFolder;
  std::string SettingsPath() const { return settingsFolder + "/settings.ini"; }
  std::shared_ptr<TSim24Cxx> chip;
  // Between the controller and the chip, to hold a transfer back.
  std::shared_ptr<TGatedDevice> gate = std::make_shared<TGatedDevice>(chip);
  // The write-protect line's, timed by the simulated chip's clock.
  std::shared_ptr<TRecordingGpioLines> gpio = std::make_shared<TRecordingGpioLines>(
      [clock = chip->Clock()] { return static_cast<uint64_t>(clock->Now().count()); });
  // The system the window sees: its I2C buses and adapters.
  TFakeSystemTree system;
  THat_eeprom_ctlr* ctlr = nullptr;
  TScriptedDialogs* dialogs = nullptr;
};

// The main window, shown and laid out.
class TWindowUnderTest : public TTestSeams {
 public:
  explicit TWindowUnderTest(std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32));
  // A job held at the gate by a failed test must still end.
  ~TWindowUnderTest() { gate->LetAllThrough(); }

  template <class TWidget>
  TWidget& Find(const std::string& name) {
    auto* widget = dynamic_cast<TWidget*>(FindWidget(*window, name));
    if (widget == nullptr) throw std::runtime_error("no widget " + name + " of the expected kind");
    return *widget;
  }
  // Loads a chip image with vendor, GPIO and custom atoms through the menu: the
  // pages built when first needed are then built, filled and shown.
  void LoadImageWithEveryPage();
  // Where the widget sits inside the page that holds it, and its size.
  Gdk::Rectangle PlaceOnPage(Gtk::Widget& widget);

  std::unique_ptr<TfHatEeprom> window;
};
