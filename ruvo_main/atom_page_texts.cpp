/*
 * Turns a decoded image into the strings the pages show, with counts and lengths in decimal and
 * CRCs and GPIO bytes in hex. It touches no widget and keeps no state, so the pages can copy the
 * result field by field.
 */
#include "atom_page_texts.h"

#include "atom_bytes.h"
#include "atom_report.h"
#include "uuid_text.h"

TAtomPageTexts AtomPageTexts(const TDecodedImage& decoded) {
  const TAtoms& atoms = decoded.atoms;
  TAtomPageTexts t;
  t.rpi = SignatureText(atoms.header);
  t.version = std::to_string(atoms.header.version);
  t.numAtoms = std::to_string(atoms.header.numatoms);
  t.eLen = std::to_string(atoms.header.eeplen);

  const TheaVendor& vendor = atoms.vendor;
  t.vendorNo = std::to_string(vendor.count);
  t.vendorLen = std::to_string(vendor.dlen);
  t.vendorCrc = HexWordText(vendor.crc16);
  t.uuid = UuidTextFor(vendor.uuid, decoded.layout);
  t.productId = std::to_string(vendor.pid);
  t.productVer = std::to_string(vendor.pver);
  t.vendor = vendor.vstr;
  t.product = vendor.pstr;
  t.currentSupply = std::to_string(decoded.hasPower ? atoms.power.current_ma : 0);
  // A compiled overlay is binary data rather than a name, so it leaves the box empty.
  if (atoms.dt.type == atDeviceTree && !IsCompiledOverlay(atoms.dt.data)) t.overlayName = OverlayName(atoms.dt.data);

  t.hasGpio = decoded.hasGpioMap;
  const TheaGPIO& gpio = atoms.gpio;
  t.gpioNo = std::to_string(gpio.count);
  t.gpioLen = std::to_string(gpio.dlen);
  t.gpioCrc = HexWordText(gpio.crc16);
  t.gpioBank = HexByteText(gpio.bank_drive);
  t.gpioPower = HexByteText(gpio.power);
  for (int k = 0; k < GpioPinCount; ++k) t.pins[k] = HexByteText(gpio.pins[k]);

  // dlen counts the two CRC bytes after the payload. Position 100 with dlen 10 has 8 payload
  // bytes, 100 to 107; with dlen 2 the range is 100 to 99, which is empty.
  for (const TheaCustom& custom : atoms.customs)
    t.customs.push_back({std::to_string(custom.count), std::to_string(custom.dlen), HexWordText(custom.crc16),
                         custom.position, custom.position + custom.dlen - 3});
  return t;
}
