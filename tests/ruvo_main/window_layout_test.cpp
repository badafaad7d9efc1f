// The window's layout at 96 dpi, and scaled at another resolution.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "hat_image_writer.h"
#include "window_harness.h"

namespace {
// Checks the window against a table of design positions, then its tabs, menus, captions, edit
// boxes and behaviour with awkward text. The table holds places in pixels at 96 dpi, and
// ExpectPlaced scales them with TLayoutScale before it compares them with what Laid measures. Laid
// brings the widget's page to the front and lays the window out first, so a measurement changes
// the current tab. Pages beyond the first three exist only once an image has needed them, which is
// why tests that look at GPIO or Custom boxes first load an image with every page.
struct TPlace {
  const char* name;
  int left, top, width, height;  // width 0: the label's text decides
};

// Heights at 96 dpi shared by the table's rows: Box for edit boxes, Lbl for labels.
constexpr int Box = 32;
constexpr int Lbl = 22;

// Places count from the top left of the widget's own page, not of the window, so eaVendorNo and
// eaGPIONo can both stand at 180, 269.
const TPlace Places[] = {
    // Header.
    {"Label1", 16, 26, 0, Lbl}, {"Label3", 16, 66, 0, Lbl}, {"LabelNum", 16, 114, 0, Lbl},
    {"LabelNum1", 16, 154, 0, Lbl}, {"eRPi", 184, 16, 80, Box}, {"eVersion", 184, 56, 80, Box},
    {"eNumAtoms", 184, 104, 80, Box}, {"eELen", 184, 144, 80, Box},
    // Vendor.
    {"Label2", 16, 27, 0, Lbl}, {"eUUID", 140, 19, 350, Box}, {"bNewUUID", 548, 24, 131, 25},
    {"Label4", 16, 70, 0, Lbl}, {"eProductID", 140, 60, 80, Box}, {"Label5", 16, 106, 0, Lbl},
    {"eProductVer", 140, 96, 80, Box}, {"Label6", 16, 150, 0, Lbl}, {"eVendor", 140, 140, 495, Box},
    {"Label7", 16, 186, 0, Lbl}, {"eProduct", 140, 176, 495, Box}, {"LabelNum2", 105, 275, 0, Lbl},
    {"eaVendorNo", 180, 269, 80, Box}, {"LabelNum3", 290, 275, 0, Lbl}, {"eaVendorLen", 435, 269, 80, Box},
    {"LabelNum4", 540, 275, 0, Lbl}, {"eaVendorCRC", 600, 269, 80, Box},
    // GPIO.
    {"Label8", 16, 26, 0, Lbl}, {"eaGPIOBank", 140, 18, 80, Box}, {"Label9", 16, 62, 0, Lbl},
    {"eaGPIOPower", 140, 54, 80, Box}, {"lGPIO0", 16, 110, 0, Lbl}, {"lGPIO1", 16, 145, 0, Lbl},
    {"lGPIO2", 16, 183, 0, Lbl}, {"lGPIO3", 16, 214, 0, Lbl}, {"eaGPIO0", 140, 104, 70, Box},
    {"eaGPIO6", 590, 104, 80, Box}, {"eaGPIO7", 140, 140, 70, Box}, {"eaGPIO14", 141, 175, 70, Box},
    {"eaGPIO20", 591, 175, 80, Box}, {"eaGPIO21", 142, 209, 70, Box}, {"eaGPIO26", 517, 209, 70, Box},
    {"eaGPIO27", 590, 209, 80, Box}, {"eaGPIONo", 180, 269, 80, Box}, {"eaGPIOLen", 435, 269, 80, Box},
    {"eaGPIOCRC", 600, 269, 80, Box}, {"LabelNum7", 540, 275, 0, Lbl},
    // Custom.
    {"mCustom", 0, 0, 690, 258}, {"LabelNum8", 105, 275, 0, Lbl}, {"eaCustomNo", 180, 269, 80, Box},
    {"LabelNum10", 540, 275, 0, Lbl}, {"eaCustomCRC", 600, 269, 80, Box},
};

// Builds every page and puts it on display so that all components are laid out.
void ShowAllPages(TWindowUnderTest& w) {
  // The image must be loaded before the loop, since loading it is what adds the GPIO, Pins and
  // Custom pages to the notebook.
  w.LoadImageWithEveryPage();
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  for (int i = 0; i < pages.get_n_pages(); ++i) pages.get_nth_page(i)->show();
}

Gdk::Rectangle Laid(TWindowUnderTest& w, const std::string& name) {
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  Gtk::Widget& widget = w.Find<Gtk::Widget>(name);
  // Climbs from the widget to the direct child of the notebook, which is the page that page_num
  // knows. The widget has to be inside pcDatas, because the climb stops only there.
  Gtk::Widget* page = &widget;
  while (page->get_parent() != &pages) page = page->get_parent();
  pages.set_current_page(pages.page_num(*page));
  // Runs after the page switch, so that the place read below belongs to the page now in front.
  LayOut(*w.window);
  // A memo is measured by the scrolled window that frames it.
  return w.PlaceOnPage(dynamic_cast<Gtk::TextView*>(&widget) ? *widget.get_parent() : widget);
}

void ExpectPlaced(TWindowUnderTest& w, const TPlace& p, const TLayoutScale& scale) {
  const Gdk::Rectangle at = Laid(w, p.name);
  EXPECT_EQ(at.get_x(), scale.Px(p.left)) << p.name;
  EXPECT_EQ(at.get_y(), scale.Px(p.top)) << p.name;
  // A label's width depends on its text and font, so rows with width 0 are checked for position
  // and height only.
  if (p.width > 0) {
    EXPECT_EQ(at.get_width(), scale.Px(p.width)) << p.name;
  }
  EXPECT_EQ(at.get_height(), scale.Px(p.height)) << p.name;
}

TEST(WindowLayout, WindowAndPagesAtTheirDesignSizes) {
  TWindowUnderTest w;
  int left = 0, top = 0, width = 0, height = 0;
  w.window->get_position(left, top);
  w.window->get_size(width, height);
  EXPECT_EQ(std::make_pair(left, top), std::make_pair(862, 233));
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(700, 450));
  const Gdk::Rectangle page = w.Find<Gtk::Widget>("tsBuffer").get_allocation();
  // The page size has a lower bound and 16 pixels of slack: a width from 690 to 706 passes, and a
  // height from 374 to 390.
  EXPECT_GE(page.get_width(), 690);
  EXPECT_LE(page.get_width(), 690 + 16);
  EXPECT_GE(page.get_height(), 374);
  EXPECT_LE(page.get_height(), 374 + 16);
}

TEST(WindowLayout, ComponentsAtTheirDesignPlaces) {
  TWindowUnderTest w;
  ShowAllPages(w);
  for (const TPlace& p : Places) ExpectPlaced(w, p, TLayoutScale(96));
}

TEST(WindowLayout, ScalesWithTheScreenResolution) {
  const auto screen = Gdk::Screen::get_default();
  // The resolution belongs to the default screen, which every window in this process shares, so it
  // is kept here and put back at the end of the test.
  const double reported = screen->get_resolution();
  screen->set_resolution(144);
  {
    // The window is built after the change of resolution and destroyed at the end of this block,
    // before the old value returns.
    TWindowUnderTest w;
    ShowAllPages(w);
    for (const char* name : {"eaVendorCRC", "eaGPIO27", "bNewUUID", "mCustom"}) {
      // The table holds C strings; turning one side into std::string compares the characters
      // rather than the pointers. The result is used without a check, so a name added to the loop
      // must also be in Places.
      const TPlace* p = std::find_if(std::begin(Places), std::end(Places), [&](auto& q) { return q.name == std::string(name); });
      ExpectPlaced(w, *p, TLayoutScale(144));
    }
    int width = 0, height = 0;
    w.window->get_size(width, height);
    // 144 / 96 = 1.5, which turns 700 by 450 into 1050 by 675.
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(1050, 675));
  }
  screen->set_resolution(reported);
}

TEST(WindowLayout, CaptionsInOrder) {
  TWindowUnderTest w;
  auto& pages = w.Find<Gtk::Notebook>("pcDatas");
  // Reads the notebook afresh at each call, as the tabs change with every image loaded below.
  const auto tabs = [&] {
    std::vector<std::string> captions;
    for (int i = 0; i < pages.get_n_pages(); ++i) captions.push_back(pages.get_tab_label_text(*pages.get_nth_page(i)));
    return captions;
  };
  // The other pages are built when first needed, each in its place whatever came first.
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Buffer", "Header", "Vendor"}));
  THatImageWriter plus(4096);
  // This image has no GPIO atom, so Custom and Atoms are built first. The next load must then put
  // GPIO and Pins before them rather than at the end.
  plus.Crc(TWriterCrc::Arc).Header(2, 0, 2).Vendor(0, {}, 1, 1, "ACME", "Plus").Atom(4, 1, {1}).Eeplen();
  w.chip->Load(0, plus.Image());
  w.Find<Gtk::MenuItem>("miLoad").activate();
  FinishJob(*w.window);
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Buffer", "Header", "Vendor", "Custom [0]", "Atoms"}));
  w.LoadImageWithEveryPage();
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Buffer", "Header", "Vendor", "GPIO", "Pins", "Custom [0]", "Atoms"}));

  // Each menu's items are a flat list of widget name and caption in turn; a separator has a name
  // and an empty caption.
  const std::vector<std::pair<std::string, std::vector<std::string>>> menus = {
      {"File",
       {"miOpen", "Open file", "miSave", "Save to file", "miImportSettings", "Import settings…", "miExportSettings",
        "Export settings…", "miQuit", "Quit"}},
      {"Eeprom",
       {"miLoad", "Load Eeprom", "miFlash", "Flash Eeprom", "miVerify", "Verify Eeprom", "miBlank", "Blank Eeprom",
        "miProgramNext", "Program next board"}},
      {"Atoms", {"miInitAtoms", "Init atoms", "miValidateAtom", "Validate", "miDecodeImage", "Decode image"}},
      {"View", {"miStation", "Station"}},
      {"Settings",
       {"miC16", "24C16", "miC32", "24C32", "miC64", "24C64", "miC128", "24C128", "miC256", "24c256", "miC512",
        "24C512", "miCM01", "24CM01", "miPageSize", "Page size", "FLayoutSeparator", "", "miLayoutClassic",
        "Classic layout", "miLayoutHat", "HAT layout", "miLayoutHatPlus", "HAT+ layout", "FDeviceSeparator", "",
        "miI2cDevice", "I2C device…", "miWriteProtectLine", "Write-protect line…", "FProductionSeparator", "",
        "miProduction", "Production…"}},
      {"Help", {"miCheckConnection", "Check the connection…", "miCheckPi", "Check the Pi…", "miAbout", "About Zorvane"}},
  };
  auto& bar = w.Find<Gtk::MenuBar>("hexMenu");
  const std::vector<Gtk::Widget*> tops = bar.get_children();
  // A fatal check, because the loop below indexes the menu bar's children by the position in this
  // list.
  ASSERT_EQ(tops.size(), menus.size());
  for (size_t m = 0; m < menus.size(); ++m) {
    auto* top = dynamic_cast<Gtk::MenuItem*>(tops[m]);
    // GTK takes the letter after the underscore as the mnemonic, so "_File" opens with Alt+F; the
    // underscore has an effect only while use_underline is set.
    EXPECT_EQ(top->get_label(), "_" + menus[m].first) << "Alt and the first letter opens it";
    EXPECT_TRUE(top->get_use_underline());
    std::vector<std::string> items;
    for (Gtk::Widget* child : top->get_submenu()->get_children()) {
      items.push_back(child->get_name());
      // The caption as shown, without the mnemonic's mark.
      auto* caption = dynamic_cast<Gtk::Label*>(dynamic_cast<Gtk::MenuItem*>(child)->get_child());
      // A separator has no label inside, so the cast gives null and an empty caption is recorded,
      // which keeps names and captions in pairs.
      items.push_back(caption != nullptr ? caption->get_text() : "");
    }
    EXPECT_EQ(items, menus[m].second);
  }

  const std::pair<const char*, const char*> labels[] = {
      {"Label1", "Signature :"}, {"LabelNum1", "Total length (bytes) :"}, {"Label2", "UUID :"},
      {"Label5", "Product version :"}, {"LabelNum2", "Atom n° :"}, {"LabelNum6", "data length (bytes) :"},
      {"LabelNum10", "CRC16 :"}, {"lGPIO0", "GPIO   0 -   6 :"}, {"lGPIO3", "GPIO 21 - 27 :"},
  };
  for (const auto& [name, caption] : labels) EXPECT_EQ(w.Find<Gtk::Label>(name).get_text(), caption) << name;
  EXPECT_EQ(w.Find<Gtk::Button>("bNewUUID").get_label(), "New UUID");
}

TEST(WindowLayout, EditBoxesNamedReadOnlyAndAligned) {
  TWindowUnderTest w;
  // Until a command fills them, the boxes built with the window show their names.
  for (const char* name : {"eRPi", "eELen", "eUUID", "eProductID", "eProduct", "eaVendorCRC"})
    EXPECT_EQ(w.Find<Gtk::Entry>(name).get_text(), name);
  w.LoadImageWithEveryPage();
  // These boxes show values the user cannot edit; a box in the list below that is not named here
  // must be editable.
  const std::set<std::string> readOnly = {"eRPi",        "eVersion",    "eNumAtoms",   "eELen",     "eUUID",
                                          "eaVendorNo",  "eaVendorLen", "eaVendorCRC", "eaGPIONo",  "eaGPIOLen",
                                          "eaGPIOCRC",   "eaCustomNo",  "eaCustomLen", "eaCustomCRC"};
  // GTK alignment runs from 0 for left to 1 for right: the UUID is centred, vendor and product
  // start at the left, and a box not named here is expected at the right.
  const std::map<std::string, float> notRight = {{"eUUID", 0.5f}, {"eVendor", 0.0f}, {"eProduct", 0.0f}};
  std::vector<std::string> boxes = {"eRPi", "eVersion", "eNumAtoms", "eELen", "eUUID", "eProductID", "eProductVer",
                                    "eVendor", "eProduct", "eaVendorNo", "eaVendorLen", "eaVendorCRC", "eaGPIOBank",
                                    "eaGPIOPower", "eaGPIONo", "eaGPIOLen", "eaGPIOCRC", "eaCustomNo", "eaCustomLen",
                                    "eaCustomCRC"};
  // Adds the pin boxes, from eaGPIO0 up to GpioPinCount - 1; none is in the two lists above, so
  // each must be editable and aligned right.
  for (int pin = 0; pin < GpioPinCount; ++pin) boxes.push_back("eaGPIO" + std::to_string(pin));
  for (const std::string& name : boxes) {
    auto& box = w.Find<Gtk::Entry>(name);
    EXPECT_EQ(box.get_editable(), readOnly.count(name) == 0) << name;
    // Exact comparison of floats is sound here, as 0, 0.5 and 1 have exact binary forms.
    EXPECT_EQ(box.get_alignment(), notRight.count(name) ? notRight.at(name) : 1.0f) << name;
  }
  EXPECT_TRUE(w.Find<Gtk::TextView>("mDump").get_editable());
}

TEST(WindowLayout, EditBoxesNamedByTheirLabelsForScreenReaders) {
  TWindowUnderTest w;
  w.LoadImageWithEveryPage();
  const std::pair<const char*, const char*> pairs[] = {
      {"Label1", "eRPi"},       {"LabelNum1", "eELen"},       {"Label2", "eUUID"},        {"Label7", "eProduct"},
      {"LabelNum4", "eaVendorCRC"}, {"Label8", "eaGPIOBank"}, {"LabelNum5", "eaGPIONo"}, {"LabelNum9", "eaCustomLen"},
  };
  for (const auto& [label, box] : pairs) {
    // A label whose mnemonic widget is the box also names it for assistive technology, so the link
    // is checked from the box's side.
    const std::vector<Gtk::Widget*> labels = w.Find<Gtk::Entry>(box).list_mnemonic_labels();
    ASSERT_EQ(labels.size(), 1u) << box;
    EXPECT_EQ(labels[0]->get_name(), label);
  }
  // A row's label covers several pins, as lGPIO0 does for 0 - 6, so it cannot name a single box;
  // the pin's name is read from the accessible object instead.
  EXPECT_EQ(w.Find<Gtk::Entry>("eaGPIO13").get_accessible()->get_name(), "GPIO 13");
}

TEST(WindowLayout, LongCustomTextNeverResizesTheWindow) {
  TWindowUnderTest w;
  ShowAllPages(w);
  // Brings the Custom page to the front before the size is taken, so that the comparison below
  // shows the effect of the text alone.
  Laid(w, "mCustom");
  int width = 0, height = 0;
  w.window->get_size(width, height);
  std::string text;
  // 500 lines of 200 wide letters go far beyond the memo's 690 by 258 pixels in both directions,
  // so the text has to scroll.
  for (int line = 0; line < 500; ++line) text += std::string(200, 'W') + "\n";
  w.Find<Gtk::TextView>("mCustom").get_buffer()->set_text(text);
  LayOut(*w.window);
  int widthAfter = 0, heightAfter = 0;
  w.window->get_size(widthAfter, heightAfter);
  EXPECT_EQ(std::make_pair(widthAfter, heightAfter), std::make_pair(width, height));
  // Laid measures the scrolled window around the memo, whose height must stay at the design value
  // however long the text is.
  EXPECT_EQ(Laid(w, "mCustom").get_height(), 258);
}

TEST(WindowLayout, BoxesShowUndecodableBytesWithoutWarnings) {
  TWindowUnderTest w;
  auto& box = w.Find<Gtk::Entry>("eRPi");
  // The explicit length of 4 keeps the zero byte and the "i" after it; built from the literal
  // alone, the string would end after 0xFF.
  TfHatEeprom::ShowText(box, std::string("R\xFF\0i", 4));
  RunPendingEvents();
  // 0xFF and the zero byte each become U+FFFD, three bytes in UTF-8 (EF BF BD), so 4 bytes go in
  // and 1 + 3 + 3 + 1 = 8 come out, with the letters around them kept.
  EXPECT_EQ(box.get_text(), "R\xEF\xBF\xBD\xEF\xBF\xBDi");
}
}  // namespace
