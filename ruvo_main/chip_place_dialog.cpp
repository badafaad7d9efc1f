#include "chip_place_dialog.h"

#include "app_title.h"
#include "option_names.h"

namespace {
struct TBusColumns : Gtk::TreeModelColumnRecord {
  Gtk::TreeModelColumn<Glib::ustring> device, adapter;
  TBusColumns() {
    add(device);
    add(adapter);
  }
};
}  // namespace

std::optional<TChipPlace> RunChipPlaceDialog(Gtk::Window& owner, const TChipPlace& current,
                                             const std::vector<TI2cBus>& buses) {
  Gtk::Dialog dialog("I2C device", owner, true);
  dialog.set_name("dlgI2cDevice");
  dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button("_OK", Gtk::RESPONSE_OK);
  dialog.set_default_response(Gtk::RESPONSE_OK);

  // Each bus with its adapter's name beside it; the entry takes a number or a name too.
  const TBusColumns columns;
  const Glib::RefPtr<Gtk::ListStore> busList = Gtk::ListStore::create(columns);
  const Glib::RefPtr<Gtk::TreeModel> busModel = busList;
  for (const TI2cBus& bus : buses) {
    if (!bus.hasNode) continue;
    Gtk::TreeModel::Row row = *busList->append();
    row[columns.device] = I2cNodePath(bus.number);
    row[columns.adapter] = bus.adapterName;
  }
  Gtk::ComboBox device(busModel, true);
  device.set_name("cbDevice");
  device.set_entry_text_column(columns.device);
  device.pack_start(columns.adapter);
  device.get_entry()->set_text(current.devicePath);
  device.get_entry()->set_tooltip_text("A bus number (9 for /dev/i2c-9), a device path or an adapter's name");
  device.get_entry()->set_activates_default(true);

  Gtk::ComboBoxText address;
  address.set_name("cbAddress");
  bool offered = false;
  for (const TEepromAddressUse& use : EepromAddressUses) {
    address.append(EepromAddressText(use.address), EepromAddressText(use.address) + "  " + use.meaning);
    offered = offered || use.address == current.address;
  }
  if (!offered) address.append(EepromAddressText(current.address), EepromAddressText(current.address));
  address.set_active_id(EepromAddressText(current.address));

  Gtk::Label deviceLabel("_Device :", true), addressLabel("_Address :", true);
  deviceLabel.set_mnemonic_widget(device);
  addressLabel.set_mnemonic_widget(address);
  deviceLabel.set_xalign(0);
  addressLabel.set_xalign(0);
  Gtk::Grid grid;
  grid.set_row_spacing(8);
  grid.set_column_spacing(12);
  grid.set_border_width(12);
  grid.attach(deviceLabel, 0, 0);
  grid.attach(device, 1, 0);
  grid.attach(addressLabel, 0, 1);
  grid.attach(address, 1, 1);
  dialog.get_content_area()->pack_start(grid);
  dialog.show_all_children();

  if (dialog.run() != Gtk::RESPONSE_OK) return std::nullopt;
  const std::string path = device.get_entry()->get_text();
  const std::optional<int> chosen = EepromAddressFromText(address.get_active_id().raw());
  if (!chosen) return std::nullopt;
  return TChipPlace{path, *chosen};
}
