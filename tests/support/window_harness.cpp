#include "window_harness.h"

#include "hat_image_writer.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {
GLogWriterOutput FailOnWarnings(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string domain, message;
    for (gsize i = 0; i < count; ++i) {
      const std::string key = fields[i].key;
      const char* value = static_cast<const char*>(fields[i].value);
      if (fields[i].length >= 0 || value == nullptr) continue;
      if (key == "GLIB_DOMAIN") domain = value;
      if (key == "MESSAGE") message = value;
    }
    ADD_FAILURE() << "Log " << (level & G_LOG_LEVEL_WARNING ? "warning" : "critical") << " from " << domain << ": "
                  << message;
  }
  return g_log_writer_default(level, fields, count, data);
}

// An X server starts over once its last client has gone and turns away whoever
// connects meanwhile: on a display the tests share, one test process can come
// just as another leaves. Opening is tried again until the server is back; a
// display that never answers is left to the toolkit's own start to report.
void OpenTestDisplay() {
  if (std::getenv("DISPLAY") == nullptr) return;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!gtk_init_check(nullptr, nullptr) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
}  // namespace

void PrepareGtkTestEnvironment() {
  // The accessibility bridge warns when there is no accessibility bus, as under Xvfb.
  setenv("NO_AT_BRIDGE", "1", 1);
  // The file choosers store their settings; keep them in memory, away from the
  // session bus and from the user's own settings.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  // Nothing a test does reaches the user's own settings.ini.
  // A fresh folder, never one an earlier process with the same id left behind.
  static const std::string config = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-test-config-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no folder for the test settings");
    return pattern;
  }();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Nor the user's recent files, to which every file chosen in a test was added.
  setenv("XDG_DATA_HOME", config.c_str(), 1);
  g_log_set_writer_func(FailOnWarnings, nullptr, nullptr);
  // Listing the tests, as the build does, needs no display.
  if (!testing::GTEST_FLAG(list_tests)) OpenTestDisplay();
}

void StartGtkForTests() {
  PrepareGtkTestEnvironment();
  // Being static, the application is registered once and lives as long as the process. NON_UNIQUE
  // keeps test processes running side by side from finding each other.
  static const Glib::RefPtr<Gtk::Application> application = [] {
    auto created = Gtk::Application::create("org.zorvane.WindowTests", Gio::APPLICATION_NON_UNIQUE);
    created->register_application();
    return created;
  }();
}

void RunPendingEvents() {
  const auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}

void FinishJob(TfHatEeprom& window) {
  const auto context = Glib::MainContext::get_default();
  while (window.JobRunning()) context->iteration(true);
  // Handles events the end of the job left queued.
  RunPendingEvents();
}

void LayOut(Gtk::Window& window) {
  RunPendingEvents();
  window.check_resize();
  RunPendingEvents();
}

// A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> MemoLines(Gtk::TextView& memo) {
  std::vector<std::string> lines;
  std::istringstream text(memo.get_buffer()->get_text());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// Members are initialised in declaration order, so chip is set before gate and gpio, whose
// initialisers use it.
TTestSeams::TTestSeams(std::shared_ptr<TSim24Cxx> chip) : chip(std::move(chip)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-window-XXXXXX").string();
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("mkdtemp failed");
  settingsFolder = pattern;
}

TTestSeams::~TTestSeams() {
  std::error_code ignored;
  std::filesystem::remove_all(settingsFolder, ignored);
}

TStartOptions TTestSeams::Options() const {
  TStartOptions options;
  options.settingsPath = SettingsPath();
  return options;
}

TWindowSeams TTestSeams::Seams() {
  TWindowSeams seams;
  seams.gpio = gpio;
  seams.root = system.Root();
  seams.makeCtlr = [this](TEpromCapacity capacity, const TChipPlace& place) {
    auto made = std::make_unique<THat_eeprom_ctlr>(capacity, place, gate, chip->Clock());
    ctlr = made.get();
    return made;
  };
  seams.makeDialogs = [this](Gtk::Window&) {
    auto made = std::make_unique<TScriptedDialogs>();
    dialogs = made.get();
    return std::unique_ptr<TDialogs>(std::move(made));
  };
  return seams;
}

TWindowUnderTest::TWindowUnderTest(std::shared_ptr<TSim24Cxx> chip) : TTestSeams(std::move(chip)) {
  window = TfHatEeprom::Create(Seams(), Options());
  window->show();
  LayOut(*window);
}

void TWindowUnderTest::LoadImageWithEveryPage() {
  THatImageWriter image(static_cast<uint32_t>(chip->Memory().size()));
  image.Crc(TWriterCrc::Arc).Header(3);
  image.Vendor(0, THatImageWriter::UuidBytes("f325ec9b-256a-49ef-800b-06e10b83ccf4", TWriterUuidOrder::Reversed),
               0x1234, 2, "ACME", "Sensor");
  image.Gpio(1, 0, 0, {}).Atom(4, 2, {'c', 'a', 'l'}).Eeplen();
  chip->Load(0, image.Image());
  Find<Gtk::MenuItem>("miLoad").activate();
  FinishJob(*window);
  LayOut(*window);
}

// Climbs to the child of the nearest notebook; without one, the outermost ancestor serves as the
// page.
Gdk::Rectangle TWindowUnderTest::PlaceOnPage(Gtk::Widget& widget) {
  Gtk::Widget* page = &widget;
  while (page->get_parent() != nullptr && dynamic_cast<Gtk::Notebook*>(page->get_parent()) == nullptr) {
    page = page->get_parent();
  }
  int x = 0, y = 0;
  widget.translate_coordinates(*page, 0, 0, x, y);
  return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
}
