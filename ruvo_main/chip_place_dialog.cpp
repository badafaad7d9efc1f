/*
 * Asks for the chip's bus and address in a modal form. Run loads the dialog, has Fill offer the
 * buses and addresses, and keeps it open until the caller's check takes what Typed reads or the
 * user cancels. Fill has to come before Typed, because the address is read from the id of a list
 * entry that Fill appends.
 */
#include "chip_place_dialog.h"

#include "option_names.h"

TChipPlaceDialog::TChipPlaceDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder)
    : TSettingsDialog(dialog, builder),
      FDevice(BuiltWidget<Gtk::ComboBox>(builder, "cbDevice")),
      FAddress(BuiltWidget<Gtk::ComboBoxText>(builder, "cbAddress")) {}

void TChipPlaceDialog::Fill(const TChipPlace& current, const std::vector<TI2cBus>& buses) {
  // Each bus with its adapter's name beside it (the .ui's two columns).
  const auto busList = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(FBuilder->get_object("lsBuses"));
  for (const TI2cBus& bus : buses) {
    // A bus without a node gets no row: what a row offers is its node path.
    if (!bus.hasNode) continue;
    const Gtk::TreeModel::iterator row = busList->append();
    row->set_value(0, Glib::ustring(I2cNodePath(bus.number)));
    row->set_value(1, Glib::ustring(bus.adapterName));
  }
  FDevice.get_entry()->set_text(current.devicePath);
  bool offered = false;
  for (const TEepromAddressUse& use : EepromAddressUses) {
    FAddress.append(EepromAddressText(use.address), EepromAddressText(use.address) + "  " + use.meaning);
    offered = offered || use.address == current.address;
  }
  // An address outside the table gets an entry of its own, without a meaning, since an id that is
  // not in the list cannot be made active.
  if (!offered) FAddress.append(EepromAddressText(current.address), EepromAddressText(current.address));
  FAddress.set_active_id(EepromAddressText(current.address));
}

std::optional<TChipPlace> TChipPlaceDialog::Typed() const {
  // Read from the entry's id, as its visible text also carries the meaning.
  const std::optional<int> chosen = EepromAddressFromText(FAddress.get_active_id().raw());
  if (!chosen) return std::nullopt;
  return TChipPlace{FDevice.get_entry()->get_text(), *chosen};
}

std::optional<TChipPlace> TChipPlaceDialog::Run(Gtk::Window& owner, const TChipPlace& current,
                                                const std::vector<TI2cBus>& buses,
                                                const TValueCheck<TChipPlace>& check) {
  const auto dialog = LoadSettingsDialog<TChipPlaceDialog>("chip_place_dialog.ui", "dlgI2cDevice", owner);
  dialog->Fill(current, buses);
  const bool accepted = dialog->RunUntilAccepted([&]() -> TFieldProblem {
    const std::optional<TChipPlace> typed = dialog->Typed();
    // A missing address is answered here, so check is only ever given a complete place.
    return typed ? check(*typed) : TFieldProblem{"cbAddress", "Choose the chip's address."};
  });
  return accepted ? dialog->Typed() : std::nullopt;
}
