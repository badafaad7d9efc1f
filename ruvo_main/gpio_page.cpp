/*
 * Shows the GPIO map as one byte box a pin and lets a pin be set by name. The boxes are the page's
 * only record of the map: Show fills them, SetChosenPin rewrites one of them, and Read parses them
 * all again. The three combos merely help to compose a byte and are not part of what Read returns.
 */
#include "gpio_page.h"

#include "box_text.h"
#include "number_text.h"
#include "window_builder.h"

TGpioPage::TGpioPage(const TLayoutScale& scale)
    : FBuilder(WindowUiBuilder(GpioPageUi, scale)),
      FPage(BuiltWidget<Gtk::Widget>(FBuilder, "tsGPIO")),
      FTab(BuiltWidget<Gtk::Widget>(FBuilder, "lGpioTab")),
      FBank(BuiltWidget<Gtk::Entry>(FBuilder, "eaGPIOBank")),
      FPower(BuiltWidget<Gtk::Entry>(FBuilder, "eaGPIOPower")),
      FPin(BuiltWidget<Gtk::ComboBoxText>(FBuilder, "cbGpioPin")),
      FFunction(BuiltWidget<Gtk::ComboBoxText>(FBuilder, "cbGpioFunction")),
      FPull(BuiltWidget<Gtk::ComboBoxText>(FBuilder, "cbGpioPull")) {
  const auto box = [&](const char* id) { return &BuiltWidget<Gtk::Entry>(FBuilder, id); };
  for (int pin = 0; pin < GpioPinCount; ++pin) FPins[pin] = box(("eaGPIO" + std::to_string(pin)).c_str());
  using T = TAtomPageTexts;
  // The pins are not in this list, as their texts are an array and not single members; Show fills
  // them in a loop of its own.
  FBoxes = {{box("eaGPIONo"), &T::gpioNo}, {box("eaGPIOLen"), &T::gpioLen}, {box("eaGPIOCRC"), &T::gpioCrc},
            {&FBank, &T::gpioBank},        {&FPower, &T::gpioPower}};

  // Only the pins a map may claim are offered.
  for (int pin = FirstSettableGpio; pin < GpioPinCount; ++pin) FPin.append(std::to_string(pin));
  for (const TGpioFunction function : GpioFunctions) FFunction.append(GpioFunctionName(function));
  for (const TGpioPull pull : GpioPulls) FPull.append(GpioPullName(pull));
  // An entry is active from the start, so Set finds a text in each combo even before the user has
  // chosen anything.
  for (Gtk::ComboBoxText* combo : {&FPin, &FFunction, &FPull}) combo->set_active(0);
  BuiltWidget<Gtk::Button>(FBuilder, "bSetGpio").signal_clicked().connect(sigc::mem_fun(*this, &TGpioPage::SetChosenPin));
}

void TGpioPage::Show(const TAtomPageTexts& texts) {
  for (const auto& [box, text] : FBoxes) ShowBoxText(*box, texts.*text);
  for (int pin = 0; pin < GpioPinCount; ++pin) ShowBoxText(*FPins[pin], texts.pins[pin]);
  FPage.show();
}

std::variant<TGpioSettings, TInputRefusal> TGpioPage::Read() const {
  TGpioPageTexts texts{FBank.get_text().raw(), FPower.get_text().raw(), {}};
  for (int pin = 0; pin < GpioPinCount; ++pin) texts.pins[static_cast<size_t>(pin)] = FPins[pin]->get_text().raw();
  return ReadGpioPage(texts);
}

void TGpioPage::SetChosenPin() {
  // The conversions here are not checked: they rely on each combo having an active entry, whose
  // text is one the constructor appended.
  const int gpio = std::stoi(FPin.get_active_text().raw());
  const TGpioPin pin{true, *GpioFunctionFromName(FFunction.get_active_text().raw()),
                     *GpioPullFromName(FPull.get_active_text().raw())};
  // Only the box changes. The map is built and checked when Read is called.
  ShowBoxText(*FPins[gpio], HexByteText(GpioPinByte(pin)));
}

void TGpioPage::EditPin(int gpio) {
  FPin.set_active_text(std::to_string(gpio));
  if (const std::optional<uint8_t> byte = GpioBoxByte(FPins[gpio]->get_text().raw())) {
    const TGpioPin pin = GpioPinOf(*byte);
    // A box that holds no byte, or the byte of an unused pin, leaves the function and pull combos
    // as they were.
    if (pin.used) {
      FFunction.set_active_text(GpioFunctionName(pin.function));
      FPull.set_active_text(GpioPullName(pin.pull));
    }
  }
  FFunction.grab_focus();
}
