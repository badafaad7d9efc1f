// The atom pages filled from a decoded image: Header, Vendor, GPIO, Custom [0], Atoms.
#include "atom_page_texts.h"
#include "atom_report.h"
#include "dump_view.h"
#include "joined_lines.h"
#include "tf_hat_eeprom.h"

void TfHatEeprom::ShowAtoms(const TShownImage& shown) {
  const TAtomPageTexts t = AtomPageTexts(shown.decoded);

  tsHeader.show();
  ShowText(eRPi, t.rpi);
  ShowText(eVersion, t.version);
  ShowText(eNumAtoms, t.numAtoms);
  ShowText(eELen, t.eLen);

  tsVendor.show();
  ShowText(eaVendorNo, t.vendorNo);
  ShowText(eaVendorLen, t.vendorLen);
  ShowText(eaVendorCRC, t.vendorCrc);
  ShowText(eUUID, t.uuid);
  MarkUuidPending(false);
  ShowText(eProductID, t.productId);
  ShowText(eProductVer, t.productVer);
  ShowText(eVendor, t.vendor);
  ShowText(eProduct, t.product);

  // Zeros would look like a GPIO map the image does not have.
  tsGPIO.set_visible(t.hasGpio);
  ShowText(eaGPIONo, t.gpioNo);
  ShowText(eaGPIOLen, t.gpioLen);
  ShowText(eaGPIOCRC, t.gpioCrc);
  ShowText(eaGPIOBank, t.gpioBank);
  ShowText(eaGPIOPower, t.gpioPower);
  for (int k = 0; k < GpioPinCount; ++k) ShowText(*FGPIOEdits[k], t.pins[k]);

  // Filled before the custom dump below lets other commands run.
  FAtomsShown = shown;
  tsAtoms.show();
  const std::string headerState = HeaderStateText(shown.decoded);
  lLayout.set_text(headerState.empty() ? LayoutLine(shown.decoded) : headerState);
  tvAtoms.Show(AtomRows(shown.decoded));
  mAtomData.get_buffer()->set_text("");
  std::vector<std::string> lines = ProblemLines(shown.decoded);
  lines.insert(lines.end(), shown.decoded.notes.begin(), shown.decoded.notes.end());
  const std::vector<std::string> fields = AtomFieldLines(shown.decoded);
  lines.insert(lines.end(), fields.begin(), fields.end());
  mProblems.get_buffer()->set_text(JoinedLines(lines));

  if (!t.hasCustom) {
    tsCustom.hide();
    return;
  }
  tsCustom.show();
  ShowText(eaCustomNo, t.customNo);
  ShowText(eaCustomLen, t.customLen);
  ShowText(eaCustomCRC, t.customCrc);
  DumpImage(mCustom, shown.image, t.customFirst, t.customLast);
}

void TfHatEeprom::ShowSelectedAtom() {
  const std::optional<size_t> selected = tvAtoms.Selected();
  if (!selected || !FAtomsShown.image || *selected >= FAtomsShown.decoded.entries.size()) {
    mAtomData.get_buffer()->set_text("");
    return;
  }
  const TAtomEntry& atom = FAtomsShown.decoded.entries[*selected];
  // An atom without data is the empty range just before its data offset.
  DumpImage(mAtomData, FAtomsShown.image, atom.dataOffset, atom.dataOffset + atom.dataBytes - 1);
}
