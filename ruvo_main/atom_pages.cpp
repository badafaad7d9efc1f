#include "atom_pages.h"

#include "atom_report.h"
#include "dump_view.h"
#include "joined_lines.h"
#include "number_text.h"
#include "valid_utf8.h"
#include "window_builder.h"
#include "window_style.h"

namespace {
// Validate builds the vendor atom anew, with a UUID of its own: a maker who noted
// this one would label the board wrongly.
constexpr const char* PendingUuidTip =
    "Not in the image: Validate gives the image a new UUID of its own, not this one. Note the UUID shown after "
    "Validate.";
}  // namespace

TAtomPages::TAtomPages(const Glib::RefPtr<Gtk::Builder>& builder, const TLayoutScale& scale)
    : FNotebook(BuiltWidget<Gtk::Notebook>(builder, "pcDatas")),
      FBufferPage(BuiltWidget<Gtk::Widget>(builder, "tsBuffer")),
      FHeaderPage(BuiltWidget<Gtk::Widget>(builder, "tsHeader")),
      FVendorPage(BuiltWidget<Gtk::Widget>(builder, "tsVendor")),
      FGpioPage(BuiltWidget<Gtk::Widget>(builder, "tsGPIO")),
      FCustomPage(BuiltWidget<Gtk::Widget>(builder, "tsCustom")),
      FAtomsPage(BuiltWidget<Gtk::Widget>(builder, "tsAtoms")),
      FDump(BuiltDerivedWidget<TMemo>(builder, "mDump")),
      FCustom(BuiltDerivedWidget<TMemo>(builder, "mCustom")),
      FAtomData(BuiltDerivedWidget<TMemo>(builder, "mAtomData")),
      FProblems(BuiltDerivedWidget<TMemo>(builder, "mProblems")),
      FAtoms(BuiltDerivedWidget<TAtomListView>(builder, "tvAtoms")),
      FLayout(BuiltWidget<Gtk::Label>(builder, "lLayout")),
      FNewUuid(BuiltWidget<Gtk::Button>(builder, "bNewUUID")),
      FUuid(BuiltWidget<Gtk::Entry>(builder, "eUUID")),
      FProductId(BuiltWidget<Gtk::Entry>(builder, "eProductID")),
      FProductVer(BuiltWidget<Gtk::Entry>(builder, "eProductVer")),
      FVendor(BuiltWidget<Gtk::Entry>(builder, "eVendor")),
      FProduct(BuiltWidget<Gtk::Entry>(builder, "eProduct")),
      FCurrentSupply(BuiltWidget<Gtk::Entry>(builder, "eCurrentSupply")),
      FOverlayName(BuiltWidget<Gtk::Entry>(builder, "eOverlayName")),
      FGpioBank(BuiltWidget<Gtk::Entry>(builder, "eaGPIOBank")),
      FGpioPower(BuiltWidget<Gtk::Entry>(builder, "eaGPIOPower")),
      FGpioPin(BuiltWidget<Gtk::ComboBoxText>(builder, "cbGpioPin")),
      FGpioFunction(BuiltWidget<Gtk::ComboBoxText>(builder, "cbGpioFunction")),
      FGpioPull(BuiltWidget<Gtk::ComboBoxText>(builder, "cbGpioPull")) {
  const auto box = [&](const char* id) { return &BuiltWidget<Gtk::Entry>(builder, id); };
  FVendorRow = {box("eaVendorNo"), box("eaVendorLen"), box("eaVendorCRC")};
  FTypedBoxes = {&FProductId, &FProductVer, &FVendor, &FProduct, &FCurrentSupply, &FOverlayName};
  NoteTypedBoxes();
  using T = TAtomPageTexts;
  FBoxes = {{box("eRPi"), &T::rpi},           {box("eVersion"), &T::version},
            {box("eNumAtoms"), &T::numAtoms}, {box("eELen"), &T::eLen},
            {FVendorRow[0], &T::vendorNo},    {FVendorRow[1], &T::vendorLen},
            {FVendorRow[2], &T::vendorCrc},   {&FUuid, &T::uuid},
            {&FProductId, &T::productId},     {&FProductVer, &T::productVer},
            {&FVendor, &T::vendor},           {&FProduct, &T::product},
            {&FCurrentSupply, &T::currentSupply}, {&FOverlayName, &T::overlayName},
            {box("eaGPIONo"), &T::gpioNo},    {box("eaGPIOLen"), &T::gpioLen},
            {box("eaGPIOCRC"), &T::gpioCrc},  {&FGpioBank, &T::gpioBank},
            {&FGpioPower, &T::gpioPower}};
  FCustomBoxes = {{box("eaCustomNo"), &T::customNo}, {box("eaCustomLen"), &T::customLen},
                  {box("eaCustomCRC"), &T::customCrc}};
  for (int pin = 0; pin < GpioPinCount; ++pin) FPins[pin] = box(("eaGPIO" + std::to_string(pin)).c_str());
  FPinsPage = std::make_unique<TPinsPage>(FNotebook, FGpioPage, FPins, [this](int gpio) { OpenSetGpio(gpio); });

  // Only the pins a map may claim are offered.
  for (int pin = FirstSettableGpio; pin < GpioPinCount; ++pin) FGpioPin.append(std::to_string(pin));
  for (const TGpioFunction function : GpioFunctions) FGpioFunction.append(GpioFunctionName(function));
  for (const TGpioPull pull : GpioPulls) FGpioPull.append(GpioPullName(pull));
  for (Gtk::ComboBoxText* combo : {&FGpioPin, &FGpioFunction, &FGpioPull}) combo->set_active(0);
  BuiltWidget<Gtk::Button>(builder, "bSetGpio").signal_clicked().connect(sigc::mem_fun(*this, &TAtomPages::SetChosenPin));

  for (TMemo* memo : {&FDump, &FCustom, &FAtomData, &FProblems}) ApplyMemoStyle(*memo, scale);
  FAtoms.get_selection()->signal_changed().connect(sigc::mem_fun(*this, &TAtomPages::ShowSelectedAtom));
}

void TAtomPages::ShowText(Gtk::Entry& box, const std::string& bytes) { box.set_text(ValidUtf8(bytes)); }

void TAtomPages::ShowBuffer(const TShownImage& shown) {
  DumpImage(FDump, shown.image, 0, static_cast<uint32_t>(shown.image->size()) - 1);
  FBufferPage.show();
}

void TAtomPages::ShowAtoms(const TShownImage& shown) {
  const TAtomPageTexts t = AtomPageTexts(shown.decoded);
  FHeaderPage.show();
  FVendorPage.show();
  // Zeros would look like a GPIO map the image does not have.
  FGpioPage.set_visible(t.hasGpio);
  for (const auto& [box, text] : FBoxes) ShowText(*box, t.*text);
  NoteTypedBoxes();
  MarkUuidPending(false);
  for (int pin = 0; pin < GpioPinCount; ++pin) ShowText(*FPins[pin], t.pins[pin]);
  FPinsPage->ShowBank1(shown.decoded.hasGpioBank1 ? std::optional<TBank1Bytes>(shown.decoded.atoms.gpioBank1.pins)
                                                  : std::nullopt);

  // Filled before the custom dump below lets other commands run.
  FAtomsShown = shown;
  FAtomsPage.show();
  const std::string headerState = HeaderStateText(shown.decoded, TBytesOf::Chip);
  FLayout.set_text(headerState.empty() ? LayoutLine(shown.decoded) : headerState);
  FAtoms.Show(AtomRows(shown.decoded));
  FAtomData.get_buffer()->set_text("");
  std::vector<std::string> lines = ProblemLines(shown.decoded);
  lines.insert(lines.end(), shown.decoded.notes.begin(), shown.decoded.notes.end());
  const std::vector<std::string> fields = AtomFieldLines(shown.decoded);
  lines.insert(lines.end(), fields.begin(), fields.end());
  FProblems.get_buffer()->set_text(JoinedLines(lines));

  if (!t.hasCustom) {
    FCustomPage.hide();
    return;
  }
  FCustomPage.show();
  for (const auto& [box, text] : FCustomBoxes) ShowText(*box, t.*text);
  DumpImage(FCustom, shown.image, t.customFirst, t.customLast);
}

void TAtomPages::ShowNewBoard() {
  FBufferPage.hide();
  FHeaderPage.hide();
  FAtomsPage.hide();
  FVendorPage.show();
  for (Gtk::Entry* box : FVendorRow) box->set_text("");
  FProductId.set_text("1");
  FProductVer.set_text("1");
  FVendor.set_text("< your company>");
  FProduct.set_text("< your product name>");
  FCurrentSupply.set_text("0");
  FOverlayName.set_text("");
  NoteTypedBoxes();
  FGpioPage.hide();
  FPinsPage->ShowBank1(std::nullopt);
  FCustomPage.hide();
}

void TAtomPages::ShowPendingUuid(const std::string& uuid) {
  ShowText(FUuid, uuid);
  MarkUuidPending(true);
}

void TAtomPages::NoteTypedBoxes() {
  for (size_t i = 0; i < FTypedBoxes.size(); ++i) FTypedShown[i] = FTypedBoxes[i]->get_text().raw();
}

bool TAtomPages::VendorPageTyped() const {
  if (!FVendorPage.get_visible()) return false;
  for (size_t i = 0; i < FTypedBoxes.size(); ++i)
    if (FTypedBoxes[i]->get_text().raw() != FTypedShown[i]) return true;
  return false;
}

void TAtomPages::FocusVendorBox(const std::string& field) {
  for (Gtk::Entry* box : FTypedBoxes) {
    if (box->get_name() != field) continue;
    FNotebook.set_current_page(FNotebook.page_num(FVendorPage));
    box->grab_focus();
  }
}

std::variant<TVendorInputs, TInputRefusal> TAtomPages::ReadVendorPage() const {
  return ReadVendorInputs(FProductVer.get_text().raw(), FProductId.get_text().raw(), FVendor.get_text().raw(),
                          FProduct.get_text().raw(), FCurrentSupply.get_text().raw(), FOverlayName.get_text().raw());
}

std::variant<std::optional<TGpioSettings>, TInputRefusal> TAtomPages::ReadGpioPage() const {
  if (!FGpioPage.get_visible()) return std::optional<TGpioSettings>{};
  TGpioPageTexts texts{FGpioBank.get_text().raw(), FGpioPower.get_text().raw(), {}};
  for (int pin = 0; pin < GpioPinCount; ++pin) texts.pins[static_cast<size_t>(pin)] = FPins[pin]->get_text().raw();
  auto read = ::ReadGpioPage(texts);
  if (const auto* refusal = std::get_if<TInputRefusal>(&read)) return *refusal;
  return std::optional<TGpioSettings>(std::get<TGpioSettings>(read));
}

void TAtomPages::SetChosenPin() {
  const int gpio = std::stoi(FGpioPin.get_active_text().raw());
  const TGpioPin pin{true, *GpioFunctionFromName(FGpioFunction.get_active_text().raw()),
                     *GpioPullFromName(FGpioPull.get_active_text().raw())};
  ShowText(*FPins[gpio], HexByteText(GpioPinByte(pin)));
}

void TAtomPages::OpenSetGpio(int gpio) {
  FGpioPin.set_active_text(std::to_string(gpio));
  if (const std::optional<uint8_t> byte = GpioBoxByte(FPins[gpio]->get_text().raw())) {
    const TGpioPin pin = GpioPinOf(*byte);
    if (pin.used) {
      FGpioFunction.set_active_text(GpioFunctionName(pin.function));
      FGpioPull.set_active_text(GpioPullName(pin.pull));
    }
  }
  FNotebook.set_current_page(FNotebook.page_num(FGpioPage));
  FGpioFunction.grab_focus();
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

void TAtomPages::ShowSelectedAtom() {
  const std::optional<size_t> selected = FAtoms.Selected();
  if (!selected || !FAtomsShown.image || *selected >= FAtomsShown.decoded.entries.size()) {
    FAtomData.get_buffer()->set_text("");
    return;
  }
  const TAtomEntry& atom = FAtomsShown.decoded.entries[*selected];
  // An atom without data is the empty range just before its data offset.
  DumpImage(FAtomData, FAtomsShown.image, atom.dataOffset, atom.dataOffset + atom.dataBytes - 1);
}
