#include "chip_place_dialog.h"

#include "option_names.h"

TChipPlaceDialog::TChipPlaceDialog(BaseObjectType* dialog, const Glib::RefPtr<Gtk::Builder>& builder)
    : TSettingsDialog(dialog, builder),
      FDevice(BuiltWidget<Gtk::ComboBoxText>(builder, "cbDevice")),
      FAddress(BuiltWidget<Gtk::ComboBoxText>(builder, "cbAddress")) {}

void TChipPlaceDialog::Fill(const TChipPlace& current, const std::vector<std::string>& devices) {
  for (const std::string& path : devices) FDevice.append(path);
  FDevice.get_entry()->set_text(current.devicePath);
  bool offered = false;
  for (const TEepromAddressUse& use : EepromAddressUses) {
    FAddress.append(EepromAddressText(use.address), EepromAddressText(use.address) + "  " + use.meaning);
    offered = offered || use.address == current.address;
  }
  if (!offered) FAddress.append(EepromAddressText(current.address), EepromAddressText(current.address));
  FAddress.set_active_id(EepromAddressText(current.address));
}

TFieldProblem TChipPlaceDialog::Problem() const {
  if (!FDevice.get_entry()->get_text().empty()) return {};
  return {"eDevice", "Give the bus's device, such as /dev/i2c-1."};
}

std::optional<TChipPlace> TChipPlaceDialog::Run(Gtk::Window& owner, const TChipPlace& current,
                                                const std::vector<std::string>& devices) {
  const auto dialog = LoadSettingsDialog<TChipPlaceDialog>("chip_place_dialog.ui", "dlgI2cDevice", owner);
  dialog->Fill(current, devices);
  if (!dialog->RunUntilAccepted([&] { return dialog->Problem(); })) return std::nullopt;
  const std::optional<int> chosen = EepromAddressFromText(dialog->FAddress.get_active_id().raw());
  if (!chosen) return std::nullopt;
  return TChipPlace{dialog->FDevice.get_entry()->get_text(), *chosen};
}
