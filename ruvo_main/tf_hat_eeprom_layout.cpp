// The window's layout: menu, page control and the components of each page.
#include <iterator>
#include <vector>

#include "tf_hat_eeprom.h"
#include "window_style.h"

namespace {
// These sizes are design pixels and pass through TLayoutScale::Px where they are used, so scaling
// one here as well would apply the factor twice.
constexpr int PageWidth = 690;
constexpr int PageHeight = 374;
constexpr int LabelHeight = 22;
constexpr int BoxHeight = 32;
constexpr int ButtonHeight = 25;
// The custom memo starts at 0 and ends at 258, 11 design pixels above the boxes AtomRow puts at
// 269; a taller memo would run into them.
constexpr int CustomMemoHeight = 258;
constexpr int AtomTableHeight = 130;
constexpr int AtomDataHeight = 120;

// Entry alignment is a fraction: 0 puts the text at the left edge, 1 at the right.
constexpr float AlignLeft = 0.0f;
constexpr float AlignCentre = 0.5f;
constexpr float AlignRight = 1.0f;

const char* const HelpLines[] = {
    "Zorvane v 0",
    "Utility to scan the eeprom of your HAT expansion board.",
    "",
    "Eeprom >>  Load Eeprom      Load and display Eeprom content.",
    "Eeprom >>  Flash Eeprom     Flash displayed buffer to Eeprom.",
    "Eeprom >>  Blank Eeprom     Erase all content of Eeprom.",
    "",
    "File >>    Save to file     Save buffer to hex file.         ",
    "File >>    Open file        Load hex hex file to buffer ",
    "  Note : change UUID if you duplicate eeproms          ",
    "",
    "Atoms >>    Init atoms      Edit mode to create your own Hat eeprom.         ",
    "Atoms >>    Validate        Buid buffer ready to be flashed. ",
    "",
    "Settings >> select your eeprom type.",
};

// The line break goes in front of each line but the first, so the text ends without one and empty
// entries become blank lines.
std::string HelpText() {
  std::string text;
  for (size_t i = 0; i < std::size(HelpLines); ++i) {
    if (i > 0) text += '\n';
    text += HelpLines[i];
  }
  return text;
}

// Only Editable boxes accept typing; the other two roles are both read-only and differ just in the
// style class they get.
enum class TBoxRole { Editable, Decoded, AtomInfo };

// Holds references only, so it must not outlive the page or the scale; the page builders keep one
// as a local. Positions and widths are given in design pixels and scaled here, once.
struct TPlacer {
  Gtk::Fixed& page;
  const TLayoutScale& scale;

  void Label(Gtk::Label& label, const char* name, const char* caption, int left, int top, int width) const {
    label.set_name(name);
    label.set_text(caption);
    // With both alignments at 0 the text starts at the very place given. Callers therefore put a
    // caption 6 to 10 pixels lower than its box to bring the two texts level, as with 26 against
    // 16 for "Signature :".
    label.set_xalign(0.0f);
    label.set_yalign(0.0f);
    label.set_size_request(scale.Px(width), scale.Px(LabelHeight));
    page.put(label, scale.Px(left), scale.Px(top));
  }

  void Box(Gtk::Entry& box, const char* name, int left, int top, int width, TBoxRole role,
           float align = AlignRight) const {
    box.set_name(name);
    // The box starts out showing its own name, until a command such as ShowAtoms fills it.
    TfHatEeprom::ShowText(box, name);
    // An entry left at its default asks for a width of its own, about 150 pixels, and a size
    // request can only raise that minimum. Zero characters lets the 70 and 80 pixel boxes be as
    // narrow as requested.
    box.set_width_chars(0);
    box.set_alignment(align);
    box.set_size_request(scale.Px(width), scale.Px(BoxHeight));
    if (role != TBoxRole::Editable) {
      box.set_editable(false);
      box.get_style_context()->add_class(role == TBoxRole::Decoded ? DecodedBoxClass : AtomInfoBoxClass);
    }
    page.put(box, scale.Px(left), scale.Px(top));
  }

  // A caption that names its box, for screen readers as well.
  void Caption(Gtk::Label& label, const char* name, const char* caption, int left, int top, int width,
               Gtk::Entry& box) const {
    Label(label, name, caption, left, top, width);
    label.set_mnemonic_widget(box);
  }

  // The "Atom n°", "data length" and "CRC16" row at the foot of the atom pages.
  void AtomRow(std::array<Gtk::Label*, 3> labels, std::array<const char*, 3> labelNames, std::array<Gtk::Entry*, 3> boxes,
               std::array<const char*, 3> boxNames) const {
    // The four arrays run in parallel: index 0 is the atom number, 1 the data length, 2 the CRC.
    // The last box ends at 600 + 80 = 680, inside the page width of 690.
    Box(*boxes[0], boxNames[0], 180, 269, 80, TBoxRole::AtomInfo);
    Box(*boxes[1], boxNames[1], 435, 269, 80, TBoxRole::AtomInfo);
    Box(*boxes[2], boxNames[2], 600, 269, 80, TBoxRole::AtomInfo);
    Caption(*labels[0], labelNames[0], "Atom n° :", 105, 275, 64, *boxes[0]);
    Caption(*labels[1], labelNames[1], "data length (bytes) :", 290, 275, 139, *boxes[1]);
    Caption(*labels[2], labelNames[2], "CRC16 :", 540, 275, 56, *boxes[2]);
  }
};

// An explicit chain replaces the order GTK would work out, and Tab skips what is not in it, so a
// new focusable widget on such a page must be added to its list too.
void SetFocusOrder(Gtk::Container& page, const std::vector<Gtk::Widget*>& order) {
  // Deprecated in GTK 3.24 but still the way to order focus inside a fixed container.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  page.set_focus_chain(order);
#pragma GCC diagnostic pop
}

// Call once for each memo: it ends by putting the memo into its scrolled window, and a widget can
// have only one parent.
void SetUpMemo(TMemo& memo, const char* name, const TLayoutScale& scale, Gtk::ScrolledWindow& scroll,
               Gtk::PolicyType horizontal, Gtk::PolicyType vertical) {
  memo.set_name(name);
  // Wraps between words, but inside a word too long for the line, so long unbroken text needs no
  // horizontal scrolling.
  memo.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  ApplyMemoStyle(memo, scale);
  scroll.set_policy(horizontal, vertical);
  scroll.set_shadow_type(Gtk::SHADOW_IN);
  scroll.add(memo);
}
}  // namespace

// Fills the menu bar from one table, then does what the table cannot express: the page size
// submenu, the shortcuts and the job widgets. The job widgets are only set up here, not placed in
// a container.
void TfHatEeprom::BuildMenu() {
  hexMenu.set_name("hexMenu");
  // References and pointers, because the widgets are members of the window and the table must act
  // on them, not on copies. The order of the items is their order in the menu.
  struct TEntry {
    Gtk::MenuItem& top;
    const char* topName;
    Gtk::Menu& menu;
    std::vector<std::pair<Gtk::MenuItem*, const char*>> items;
  };
  const TEntry entries[] = {
      {miFile, "miFile", FFileMenu, {{&miOpen, "miOpen"}, {&miSave, "miSave"}, {&miQuit, "miQuit"}}},
      {miEeprom,
       "miEeprom",
       FEepromMenu,
       {{&miLoad, "miLoad"}, {&miFlash, "miFlash"}, {&miBlank, "miBlank"}, {&miProgramNext, "miProgramNext"}}},
      {miAtoms,
       "miAtoms",
       FAtomsMenu,
       {{&miInitAtoms, "miInitAtoms"}, {&miValidateAtom, "miValidateAtom"}, {&miDecodeImage, "miDecodeImage"}}},
      {miSettings,
       "miSettings",
       FSettingsMenu,
       {{&miC16, "miC16"},
        {&miC32, "miC32"},
        {&miC64, "miC64"},
        {&miC128, "miC128"},
        {&miC256, "miC256"},
        {&miC512, "miC512"},
        {&miCM01, "miCM01"},
        {&miPageSize, "miPageSize"},
        {&FLayoutSeparator, "FLayoutSeparator"},
        {&miLayoutClassic, "miLayoutClassic"},
        {&miLayoutHat, "miLayoutHat"},
        {&miLayoutHatPlus, "miLayoutHatPlus"},
        {&FDeviceSeparator, "FDeviceSeparator"},
        {&miI2cDevice, "miI2cDevice"}}},
      {miHelp, "miHelp", FHelpMenu, {{&miAbout, "miAbout"}}},
  };
  for (const TEntry& entry : entries) {
    entry.top.set_name(entry.topName);
    entry.top.set_submenu(entry.menu);
    for (const auto& [item, name] : entry.items) {
      item->set_name(name);
      entry.menu.append(*item);
    }
    hexMenu.append(entry.top);
  }
  // set_active activates the item when it changes its state, so a handler connected before this
  // point would run now.
  miC32.set_active(true);
  // miPageSize was appended to the settings menu above; its own items are a second level, which
  // the table has no place for.
  miPageSize.set_submenu(FPageSizeMenu);
  // The first pair spells out its type because the bare braces after it give the compiler nothing
  // to deduce from.
  for (const auto& [item, name] : {std::pair<Gtk::MenuItem*, const char*>{&miPageAuto, "miPageAuto"},
                                   {&miPage8, "miPage8"},
                                   {&miPage16, "miPage16"}}) {
    item->set_name(name);
    FPageSizeMenu.append(*item);
  }

  // The shortcuts work only while their group is attached to the window.
  add_accel_group(FAccelerators);
  const std::pair<Gtk::MenuItem*, guint> accelerators[] = {{&miOpen, GDK_KEY_o},
                                                           {&miSave, GDK_KEY_s},
                                                           {&miQuit, GDK_KEY_q},
                                                           {&miLoad, GDK_KEY_r},
                                                           {&miProgramNext, GDK_KEY_n}};
  // Each key is combined with Ctrl and emits "activate", the signal a click on the item emits, so
  // both ways run the same handlers.
  for (const auto& [item, key] : accelerators)
    item->add_accelerator("activate", FAccelerators, key, Gdk::CONTROL_MASK, Gtk::ACCEL_VISIBLE);

  // What a running chip job shows, at the right of the menu so that the pages keep their size.
  lStatus.set_name("lStatus");
  lStatus.set_margin_end(FScale.Px(8));
  // A long status gives way rather than widen the window.
  lStatus.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  pbJob.set_name("pbJob");
  pbJob.set_show_text(true);
  pbJob.set_valign(Gtk::ALIGN_CENTER);
  // The width is fixed for the bar, while -1 leaves the height to the theme.
  pbJob.set_size_request(FScale.Px(260), -1);
  bCancel.set_name("bCancel");
}

// Builds the content of each page first, then appends the pages. The order of the table is the
// order of the tabs and sets the page numbers, Buffer being 0 and Atoms 5.
void TfHatEeprom::BuildPages() {
  pcDatas.set_name("pcDatas");
  pcDatas.set_vexpand(true);
  BuildBufferPage();
  BuildHeaderPage();
  BuildVendorPage();
  BuildGPIOPage();
  BuildCustomPage();
  BuildAtomsPage();
  const std::pair<Gtk::Widget*, std::pair<const char*, const char*>> pages[] = {
      {&tsBuffer, {"tsBuffer", "Buffer"}}, {&tsHeader, {"tsHeader", "Header"}},
      {&tsVendor, {"tsVendor", "Vendor"}}, {&tsGPIO, {"tsGPIO", "GPIO"}},
      {&tsCustom, {"tsCustom", "Custom [0]"}}, {&tsAtoms, {"tsAtoms", "Atoms"}},
  };
  for (const auto& [page, names] : pages) {
    page->set_name(names.first);
    // A size request is a minimum: pages may grow with the window but not shrink below 690 by 374
    // design pixels.
    page->set_size_request(FScale.Px(PageWidth), FScale.Px(PageHeight));
    pcDatas.append_page(*page, names.second);
  }
}

void TfHatEeprom::BuildBufferPage() {
  SetUpMemo(mDump, "mDump", FScale, FDumpScroll, Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The help fills the dump memo until something else is written there.
  mDump.get_buffer()->set_text(HelpText());
  FDumpScroll.set_hexpand(true);
  FDumpScroll.set_vexpand(true);
  tsBuffer.add(FDumpScroll);
}

void TfHatEeprom::BuildHeaderPage() {
  const TPlacer at{tsHeader, FScale};
  at.Box(eRPi, "eRPi", 184, 16, 80, TBoxRole::Decoded);
  at.Box(eVersion, "eVersion", 184, 56, 80, TBoxRole::Decoded);
  at.Box(eNumAtoms, "eNumAtoms", 184, 104, 80, TBoxRole::Decoded);
  at.Box(eELen, "eELen", 184, 144, 80, TBoxRole::Decoded);
  at.Caption(Label1, "Label1", "Signature :", 16, 26, 75, eRPi);
  at.Caption(Label3, "Label3", "Version :", 16, 66, 60, eVersion);
  at.Caption(LabelNum, "LabelNum", "Number of atoms :", 16, 114, 130, eNumAtoms);
  at.Caption(LabelNum1, "LabelNum1", "Total length (bytes) :", 16, 154, 142, eELen);
  SetFocusOrder(tsHeader, {&eRPi, &eVersion, &eNumAtoms, &eELen});
}

void TfHatEeprom::BuildVendorPage() {
  const TPlacer at{tsVendor, FScale};
  // Read-only, unlike the product and vendor boxes below, so a UUID cannot be typed in.
  at.Box(eUUID, "eUUID", 140, 19, 350, TBoxRole::Decoded, AlignCentre);
  bNewUUID.set_name("bNewUUID");
  bNewUUID.set_size_request(FScale.Px(131), FScale.Px(ButtonHeight));
  tsVendor.put(bNewUUID, FScale.Px(548), FScale.Px(24));
  at.Box(eProductID, "eProductID", 140, 60, 80, TBoxRole::Editable);
  at.Box(eProductVer, "eProductVer", 140, 96, 80, TBoxRole::Editable);
  at.Box(eVendor, "eVendor", 140, 140, 495, TBoxRole::Editable, AlignLeft);
  at.Box(eProduct, "eProduct", 140, 176, 495, TBoxRole::Editable, AlignLeft);
  at.Caption(Label2, "Label2", "UUID :", 16, 27, 44, eUUID);
  at.Caption(Label4, "Label4", "Product ID :", 16, 70, 81, eProductID);
  at.Caption(Label5, "Label5", "Product version :", 16, 106, 117, eProductVer);
  at.Caption(Label6, "Label6", "Vendor :", 16, 150, 57, eVendor);
  at.Caption(Label7, "Label7", "Product :", 16, 186, 62, eProduct);
  at.AtomRow({&LabelNum2, &LabelNum3, &LabelNum4}, {"LabelNum2", "LabelNum3", "LabelNum4"},
             {&eaVendorNo, &eaVendorLen, &eaVendorCRC}, {"eaVendorNo", "eaVendorLen", "eaVendorCRC"});
  // The button and the editable boxes come first, the read-only ones last.
  SetFocusOrder(tsVendor, {&bNewUUID, &eProductID, &eProductVer, &eVendor, &eProduct, &eUUID, &eaVendorNo,
                           &eaVendorLen, &eaVendorCRC});
}

void TfHatEeprom::BuildGPIOPage() {
  const TPlacer at{tsGPIO, FScale};
  at.Box(eaGPIOBank, "eaGPIOBank", 140, 18, 80, TBoxRole::Editable);
  at.Box(eaGPIOPower, "eaGPIOPower", 140, 54, 80, TBoxRole::Editable);
  at.Caption(Label8, "Label8", "Bank drive :", 16, 26, 81, eaGPIOBank);
  at.Caption(Label9, "Label9", "Power :", 16, 62, 51, eaGPIOPower);

  constexpr int PinsPerRow = 7;
  // Four rows of seven make room for pins 0 to 27; a GpioPinCount above 28 would index past this
  // array, so add a row here and in RowShifts first.
  constexpr int RowTops[] = {104, 140, 175, 209};
  constexpr int RowShifts[] = {0, 0, 1, 2};
  constexpr int ColumnLefts[] = {140, 215, 290, 365, 440, 515, 590};
  for (int pin = 0; pin < GpioPinCount; ++pin) {
    const int row = pin / PinsPerRow;
    const int column = pin % PinsPerRow;
    const bool lastColumn = column == PinsPerRow - 1;
    // Pin 16 has row 2 and column 2, so it lands at 290 + 1 = 291, top 175, width 70. The last pin
    // takes no row shift and stays at 590.
    const int left = ColumnLefts[column] + (pin == GpioPinCount - 1 ? 0 : RowShifts[row]);
    const std::string name = "eaGPIO" + std::to_string(pin);
    at.Box(eaGPIO[pin], name.c_str(), left, RowTops[row], lastColumn ? 80 : 70, TBoxRole::Editable);
    // The labels below name whole rows, so each box needs an accessible name of its own.
    eaGPIO[pin].get_accessible()->set_name("GPIO " + std::to_string(pin));
  }
  at.Label(lGPIO0, "lGPIO0", "GPIO   0 -   6 :", 16, 110, 94);
  at.Label(lGPIO1, "lGPIO1", "GPIO   7 - 13 :", 16, 145, 95);
  at.Label(lGPIO2, "lGPIO2", "GPIO 14 - 20 :", 16, 183, 96);
  at.Label(lGPIO3, "lGPIO3", "GPIO 21 - 27 :", 16, 214, 96);

  at.AtomRow({&LabelNum5, &LabelNum6, &LabelNum7}, {"LabelNum5", "LabelNum6", "LabelNum7"},
             {&eaGPIONo, &eaGPIOLen, &eaGPIOCRC}, {"eaGPIONo", "eaGPIOLen", "eaGPIOCRC"});

  // Pin 0 is already in the list, so the loop adds the pins from 1 on.
  std::vector<Gtk::Widget*> order = {&eaGPIONo, &eaGPIOBank, &eaGPIOPower, &eaGPIO[0], &eaGPIOLen, &eaGPIOCRC};
  for (int pin = 1; pin < GpioPinCount; ++pin) order.push_back(&eaGPIO[pin]);
  SetFocusOrder(tsGPIO, order);
}

void TfHatEeprom::BuildCustomPage() {
  // Long text must never resize the window: the memo scrolls without bars.
  SetUpMemo(mCustom, "mCustom", FScale, FCustomScroll, Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  mCustom.get_buffer()->set_text("Custom data");
  FCustomScroll.set_size_request(FScale.Px(PageWidth), FScale.Px(CustomMemoHeight));
  tsCustom.put(FCustomScroll, 0, 0);
  const TPlacer at{tsCustom, FScale};
  at.AtomRow({&LabelNum8, &LabelNum9, &LabelNum10}, {"LabelNum8", "LabelNum9", "LabelNum10"},
             {&eaCustomNo, &eaCustomLen, &eaCustomCRC}, {"eaCustomNo", "eaCustomLen", "eaCustomCRC"});
  // The chain holds the scrolled window, which passes the focus on to the memo inside it.
  SetFocusOrder(tsCustom, {&eaCustomNo, &eaCustomLen, &eaCustomCRC, &FCustomScroll});
}

// This page stacks its parts in a box instead of placing them, so the order of the pack_start
// calls is the order from top to bottom.
void TfHatEeprom::BuildAtomsPage() {
  lLayout.set_name("lLayout");
  lLayout.set_xalign(0.0f);
  lLayout.set_margin_start(FScale.Px(8));
  lLayout.set_size_request(-1, FScale.Px(LabelHeight));
  tvAtoms.set_name("tvAtoms");
  FAtomsScroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  FAtomsScroll.set_shadow_type(Gtk::SHADOW_IN);
  FAtomsScroll.set_size_request(-1, FScale.Px(AtomTableHeight));
  FAtomsScroll.add(tvAtoms);
  SetUpMemo(mAtomData, "mAtomData", FScale, FAtomDataScroll, Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  mAtomData.set_editable(false);
  FAtomDataScroll.set_size_request(-1, FScale.Px(AtomDataHeight));
  SetUpMemo(mProblems, "mProblems", FScale, FProblemsScroll, Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  mProblems.set_editable(false);
  mProblems.get_accessible()->set_name("Problems");
  tsAtoms.pack_start(lLayout, Gtk::PACK_SHRINK);
  tsAtoms.pack_start(FAtomsScroll, Gtk::PACK_SHRINK);
  tsAtoms.pack_start(FAtomDataScroll, Gtk::PACK_SHRINK);
  // The parts above request 22 + 130 + 120 = 272 of the 374 design pixels. Only this one expands,
  // so it takes the remaining 102, less any spacing, and all extra height.
  tsAtoms.pack_start(FProblemsScroll, Gtk::PACK_EXPAND_WIDGET);
}
