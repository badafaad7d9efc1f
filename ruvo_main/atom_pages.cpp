/*
 * Fills the pages either from a decoded image (ShowAtoms) or with a new board's defaults
 * (ShowNewBoard), and FNewBoard remembers which came last. Both end their filling of the Vendor
 * page by noting the texts they put there; VendorPageTyped compares the boxes with those notes to
 * find what the user typed. ReadVendorPage and ReadGpioPage take the values back for a new image.
 * Pages built on demand are later hidden rather than destroyed, so their pointers must be tested
 * before use.
 */
#include "atom_pages.h"

#include "box_text.h"
#include "dump_view.h"
#include "window_builder.h"
#include "window_style.h"

namespace {
// Validate builds the vendor atom anew, with a UUID of its own: a maker who noted
// this one would label the board wrongly.
constexpr const char* PendingUuidTip =
    "Not in the image: Validate gives the image a new UUID of its own, not this one. Note the UUID shown after "
    "Validate.";
}  // namespace

TAtomPages::TAtomPages(const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale,
                       TCustomCommands customCommands)
    : FScale(scale),
      FCustomCommands(std::move(customCommands)),
      FNotebook(BuiltWidget<Gtk::Notebook>(builder, "pcDatas")),
      FBufferPage(BuiltWidget<Gtk::Widget>(builder, "tsBuffer")),
      FHeaderPage(BuiltWidget<Gtk::Widget>(builder, "tsHeader")),
      FVendorPage(BuiltWidget<Gtk::Widget>(builder, "tsVendor")),
      FDump(BuiltDerivedWidget<TMemo>(builder, "mDump")),
      FNewUuid(BuiltWidget<Gtk::Button>(builder, "bNewUUID")),
      FUuid(BuiltWidget<Gtk::Entry>(builder, "eUUID")),
      FProductId(BuiltWidget<Gtk::Entry>(builder, "eProductID")),
      FProductVer(BuiltWidget<Gtk::Entry>(builder, "eProductVer")),
      FVendor(BuiltWidget<Gtk::Entry>(builder, "eVendor")),
      FProduct(BuiltWidget<Gtk::Entry>(builder, "eProduct")),
      FCurrentSupply(BuiltWidget<Gtk::Entry>(builder, "eCurrentSupply")),
      FOverlayName(BuiltWidget<Gtk::Entry>(builder, "eOverlayName")),
      FNoGpioMap(BuiltWidget<Gtk::Label>(builder, "lNoGpioMap")) {
  const auto box = [&](const char* id) { return &BuiltWidget<Gtk::Entry>(builder, id); };
  FVendorRow = {box("eaVendorNo"), box("eaVendorLen"), box("eaVendorCRC")};
  FTypedBoxes = {&FProductId, &FProductVer, &FVendor, &FProduct, &FCurrentSupply, &FOverlayName};
  // The first notes, so that texts the boxes start with do not count as typed. FTypedBoxes must be
  // filled before this.
  NoteTypedBoxes();
  using T = TAtomPageTexts;
  // Pairs each box with the member of TAtomPageTexts it shows, for the loop in ShowAtoms.
  // FVendorRow must be set by now, as its pointers are copied here.
  FBoxes = {{box("eRPi"), &T::rpi},           {box("eVersion"), &T::version},
            {box("eNumAtoms"), &T::numAtoms}, {box("eELen"), &T::eLen},
            {FVendorRow[0], &T::vendorNo},    {FVendorRow[1], &T::vendorLen},
            {FVendorRow[2], &T::vendorCrc},   {&FUuid, &T::uuid},
            {&FProductId, &T::productId},     {&FProductVer, &T::productVer},
            {&FVendor, &T::vendor},           {&FProduct, &T::product},
            {&FCurrentSupply, &T::currentSupply}, {&FOverlayName, &T::overlayName}};
  ApplyMemoStyle(FDump, scale);
}

void TAtomPages::ShowBuffer(const TShownImage& shown) {
  // The last address is inclusive: an image of 100 bytes is dumped from 0 to 99.
  DumpImage(FDump, shown.image, 0, static_cast<uint32_t>(shown.image->size()) - 1);
  FBufferPage.show();
}

void TAtomPages::ShowAtoms(const TShownImage& shown) {
  const TAtomPageTexts t = AtomPageTexts(shown.decoded);
  FHeaderPage.show();
  FVendorPage.show();
  for (const auto& [box, text] : FBoxes) ShowBoxText(*box, t.*text);
  // Must follow the filling loop, or the decoded values would pass for typed ones and raise a
  // question about losing them.
  NoteTypedBoxes();
  FNewBoard = false;
  // Without a HatImage header the image's layout is not consulted, and ilClassic stands in for it.
  ShowLayoutNote(shown.decoded.headerState == THeaderState::HatImage ? LayoutOf(shown.decoded) : ilClassic);
  // The box now holds the decoded image's UUID, so a mark left by New UUID has to go.
  MarkUuidPending(false);
  // Zeros would look like a GPIO map the image does not have.
  if (t.hasGpio)
    Gpio().Show(t);
  else if (FGpio)
    FGpio->Page().hide();
  // Comes after Gpio(), which makes the Pins page too. Passing nothing clears a bank 1 left from
  // an earlier image.
  if (FPinsPage)
    FPinsPage->ShowBank1(shown.decoded.hasGpioBank1 ? std::optional<TBank1Bytes>(shown.decoded.atoms.gpioBank1.pins)
                                                    : std::nullopt);
  // Filled before the custom dump below lets other commands run.
  Atoms().Show(shown);
  // With three pages built and one custom atom in the image, pages 1 and 2 are hidden and kept for
  // a later image.
  for (size_t k = t.customs.size(); k < FCustoms.size(); ++k) FCustoms[k]->Page().hide();
  for (size_t k = 0; k < t.customs.size(); ++k) Custom(k).Show(shown, t.customs[k]);
}

void TAtomPages::ShowNewBoard(TImageLayout layout) {
  FNewBoard = true;
  ShowLayoutNote(layout);
  FBufferPage.hide();
  FHeaderPage.hide();
  if (FAtoms) FAtoms->Page().hide();
  FVendorPage.show();
  // Number, length and CRC belong to an atom in an image, which a new board does not have yet.
  for (Gtk::Entry* box : FVendorRow) box->set_text("");
  FProductId.set_text("1");
  FProductVer.set_text("1");
  FVendor.set_text("< your company>");
  FProduct.set_text("< your product name>");
  FCurrentSupply.set_text("0");
  FOverlayName.set_text("");
  // The defaults count as shown, so leaving them untouched raises no question later.
  NoteTypedBoxes();
  if (FGpio) FGpio->Page().hide();
  if (FPinsPage) FPinsPage->ShowBank1(std::nullopt);
  for (const auto& custom : FCustoms) custom->Page().hide();
}

void TAtomPages::ShowPendingUuid(const std::string& uuid) {
  ShowBoxText(FUuid, uuid);
  MarkUuidPending(true);
}

void TAtomPages::LayoutChosen(TImageLayout layout) {
  // A decoded image's note follows its own layout, whatever is chosen for the next one.
  if (FNewBoard) ShowLayoutNote(layout);
}

void TAtomPages::ShowLayoutNote(TImageLayout layout) { FNoGpioMap.set_visible(!CarriesGpioMap(layout)); }

void TAtomPages::NoteTypedBoxes() {
  // Kept as raw bytes, because comparing Glib::ustring goes by the locale's collation, which may
  // call different texts equal.
  for (size_t i = 0; i < FTypedBoxes.size(); ++i) FTypedShown[i] = FTypedBoxes[i]->get_text().raw();
}

bool TAtomPages::VendorPageTyped() const {
  // This is the page's own visible flag, so it stays true while another tab is in front. A hidden
  // page has nothing typed to lose.
  if (!FVendorPage.get_visible()) return false;
  for (size_t i = 0; i < FTypedBoxes.size(); ++i)
    if (FTypedBoxes[i]->get_text().raw() != FTypedShown[i]) return true;
  return false;
}

void TAtomPages::FocusVendorBox(const std::string& field) {
  for (Gtk::Entry* box : FTypedBoxes) {
    if (box->get_name() != field) continue;
    // The tab comes forward before the focus moves, so that the box is in view. A name that
    // matches no box changes nothing.
    FNotebook.set_current_page(FNotebook.page_num(FVendorPage));
    box->grab_focus();
  }
}

std::variant<TVendorInputs, TInputRefusal> TAtomPages::ReadVendorPage() const {
  // The version goes before the product ID. All arguments are strings, so the compiler would not
  // notice two swapped.
  return ReadVendorInputs(FProductVer.get_text().raw(), FProductId.get_text().raw(), FVendor.get_text().raw(),
                          FProduct.get_text().raw(), FCurrentSupply.get_text().raw(), FOverlayName.get_text().raw());
}

std::variant<std::optional<TGpioSettings>, TInputRefusal> TAtomPages::ReadGpioPage() const {
  if (!FGpio || !FGpio->Page().get_visible()) return std::optional<TGpioSettings>{};
  auto read = FGpio->Read();
  if (const auto* refusal = std::get_if<TInputRefusal>(&read)) return *refusal;
  return std::optional<TGpioSettings>(std::get<TGpioSettings>(read));
}

void TAtomPages::SetCustomCommandsSensitive(bool sensitive) {
  // Remembered for Custom pages built later, which Custom() sets to the same state.
  FCustomCommandsSensitive = sensitive;
  for (const auto& custom : FCustoms) custom->SetCommandsSensitive(sensitive);
}

void TAtomPages::MarkUuidPending(bool pending) {
  const Glib::RefPtr<Gtk::StyleContext> style = FUuid.get_style_context();
  if (pending) {
    style->add_class(PendingUuidClass);
    FUuid.set_tooltip_text(PendingUuidTip);
  } else {
    style->remove_class(PendingUuidClass);
    FUuid.set_has_tooltip(false);
  }
}

// The tabs keep their order whichever page is built first: GPIO after Vendor and
// Pins after GPIO, Custom before Atoms, Atoms last.
TGpioPage& TAtomPages::Gpio() {
  if (!FGpio) {
    FGpio = std::make_unique<TGpioPage>(FScale);
    FNotebook.insert_page(FGpio->Page(), FGpio->Tab(), FNotebook.page_num(FVendorPage) + 1);
    // A click on a pin there opens Set GPIO here.
    FPinsPage = std::make_unique<TPinsPage>(FNotebook, FGpio->Page(), FGpio->PinBoxes(), [this](int gpio) {
      // The tab's number is looked up at the click, as pages inserted since may have moved it.
      FNotebook.set_current_page(FNotebook.page_num(FGpio->Page()));
      FGpio->EditPin(gpio);
    });
  }
  return *FGpio;
}

TCustomPage& TAtomPages::Custom(size_t custom) {
  // A page's number is its index here, so gaps are filled in order: asking for page 2 with none
  // built makes 0, 1 and 2.
  while (FCustoms.size() <= custom) {
    auto page = std::make_unique<TCustomPage>(FCustoms.size(), FScale, FCustomCommands);
    page->SetCommandsSensitive(FCustomCommandsSensitive);
    // Inserting at the Atoms page's number pushes that page to the right; -1 appends while there
    // is none.
    FNotebook.insert_page(page->Page(), page->Tab(), FAtoms ? FNotebook.page_num(FAtoms->Page()) : -1);
    FCustoms.push_back(std::move(page));
  }
  return *FCustoms[custom];
}

TAtomsPage& TAtomPages::Atoms() {
  if (!FAtoms) {
    FAtoms = std::make_unique<TAtomsPage>(FScale);
    FNotebook.append_page(FAtoms->Page(), FAtoms->Tab());
  }
  return *FAtoms;
}

