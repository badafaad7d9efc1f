/*
 * Decodes an image into a list of atom drafts, changes the drafts, then writes the whole image
 * again at its old size. A draft that still points at its decoded entry can be copied byte for
 * byte; clearing that pointer marks the atom to be rebuilt with a new checksum. Order matters:
 * custom atoms are addressed by their places in the decoded image, so they are edited before the
 * overlay, supply and GPIO steps, whose insertions shift those places. A refusal at any step
 * returns an empty image and the reason.
 */
#include "image_edits.h"

#include <algorithm>

#include "atom_bytes.h"
#include "atom_decoder.h"
#include "le_bytes.h"

namespace {
// One atom on its way to the new image. data holds neither the atom's header nor its checksum,
// which are added when the image is written; original points into the decoded image, which must
// outlive the draft.
struct TAtomDraft {
  uint16_t type = 0;
  std::vector<uint8_t> data;
  const TAtomEntry* original = nullptr;  // unchanged: its bytes are kept as they are
};

TEditedImage Refused(std::string why) { return {{}, FailureOf(TFailureKind::FormatError, std::move(why))}; }

std::string EmptyCustom(const char* what) {
  return std::string("The ") + what + " custom atom would be empty: the Pi drops the HAT node for it.";
}

// Where each atom type stands in the platform's order: vendor, GPIO bank 0,
// device tree, custom (and unknown), GPIO bank 1, power supply.
int OrderRank(uint16_t type) {
  switch (type) {
    case atVendor: return 0;
    case atGPIO: return 1;
    case atDeviceTree: return 2;
    case atGPIOBank1: return 4;
    case atPowerSupply: return 5;
    default: return 3;
  }
}

std::vector<TAtomDraft>::iterator FirstOf(std::vector<TAtomDraft>& drafts, uint16_t type) {
  return std::find_if(drafts.begin(), drafts.end(), [type](const TAtomDraft& a) { return a.type == type; });
}

// The first atom of type takes data; without one, a new atom goes before the
// first that comes later in the platform's order.
void SetAtomData(std::vector<TAtomDraft>& drafts, uint16_t type, std::vector<uint8_t> data) {
  const auto found = FirstOf(drafts, type);
  if (found != drafts.end()) {
    // Equal data leaves original set, so the atom keeps its stored bytes and checksum.
    if (found->data == data) return;
    found->data = std::move(data);
    found->original = nullptr;
    return;
  }
  // With ranks 0, 3 and 5 present, a device tree (2) goes before the custom atom and a bank-1 atom
  // (4) before the power supply. If nothing ranks later, the atom is appended.
  const auto later = std::find_if(drafts.begin(), drafts.end(),
                                  [type](const TAtomDraft& a) { return OrderRank(a.type) > OrderRank(type); });
  drafts.insert(later, TAtomDraft{type, std::move(data), nullptr});
}

// The GPIO atoms changed as edit asks: empty, or why not.
std::string EditGpioMap(std::vector<TAtomDraft>& drafts, const TGpioMapChange& change) {
  constexpr size_t Bank0Data = GpioDataBytes - 2, Bank1Data = GpioBank1DataBytes - 2;
  TGpioSettings bank0;
  std::optional<TGpioBank1Settings> bank1;
  const auto atom0 = FirstOf(drafts, atGPIO);
  // A missing bank-0 atom starts as zeroed data. An existing one may be longer than Bank0Data: the
  // bytes beyond the map are carried along unchanged.
  std::vector<uint8_t> data0 = atom0 == drafts.end() ? std::vector<uint8_t>(Bank0Data) : atom0->data;
  if (data0.size() < Bank0Data)
    return "The GPIO atom holds " + std::to_string(data0.size()) + " bytes, not " + std::to_string(Bank0Data) + ".";
  TheaGPIO gpio;
  ReadGpioData(data0, gpio);
  bank0.bankDrive = gpio.bank_drive;
  bank0.power = gpio.power;
  bank0.pins = gpio.pins;
  const auto atom1 = FirstOf(drafts, atGPIOBank1);
  std::vector<uint8_t> data1 = atom1 == drafts.end() ? std::vector<uint8_t>() : atom1->data;
  if (atom1 != drafts.end()) {
    if (data1.size() < Bank1Data)
      return "The GPIO bank-1 atom holds " + std::to_string(data1.size()) + " bytes, not " +
             std::to_string(Bank1Data) + ".";
    TheaGPIOBank1 read;
    ReadGpioBank1Data(data1, read);
    bank1.emplace();
    bank1->bankDrive = read.bank_drive;
    bank1->pins = read.pins;
  }
  // The change works on the copies bank0 and bank1, so a failure leaves the drafts untouched.
  if (std::string failure = ApplyGpioMapChange(change, bank0, bank1); !failure.empty()) return failure;
  // In place: a byte the map does not name stays as it was.
  data0[0] = bank0.bankDrive;
  data0[1] = bank0.power;
  std::copy(bank0.pins.begin(), bank0.pins.end(), data0.begin() + 2);
  SetAtomData(drafts, atGPIO, std::move(data0));
  if (bank1) {
    // Empty only when there was no bank-1 atom, as an existing one has passed the size check
    // above.
    if (data1.empty()) {
      data1 = GpioBank1DataOf(bank1->bankDrive, bank1->pins);
    } else {
      data1[0] = bank1->bankDrive;
      std::copy(bank1->pins.begin(), bank1->pins.end(), data1.begin() + 2);
    }
    SetAtomData(drafts, atGPIOBank1, std::move(data1));
  }
  return "";
}

// Decodes the vendor data, overwrites the fields the edit sets and encodes everything again, so
// the other fields carry their decoded values over. family must be the image's own, since it
// decides how the UUID's bytes are stored.
std::vector<uint8_t> EditedVendorData(const std::vector<uint8_t>& data, TLayoutFamily family, const TImageEdit& edit) {
  TheaVendor vendor;
  ReadVendorData(data, family, vendor);
  if (edit.vendor) vendor.vstr = *edit.vendor;
  if (edit.product) vendor.pstr = *edit.product;
  if (edit.pid) vendor.pid = *edit.pid;
  if (edit.pver) vendor.pver = *edit.pver;
  if (edit.uuid) vendor.uuid = *edit.uuid;
  vendor.type = atVendor;
  // EditImage has already refused new texts above MaxAtomTextBytes, so the length fits its one
  // byte.
  vendor.vslen = static_cast<uint8_t>(vendor.vstr.size());
  vendor.pslen = static_cast<uint8_t>(vendor.pstr.size());
  const std::vector<uint8_t> atom = VendorBytesOf(vendor, family);
  return std::vector<uint8_t>(atom.begin() + AtomHeaderBytes, atom.end());
}
}  // namespace

TEditedImage EditImage(const TEpromBuffer& image, const TImageEdit& edit, TLayoutFamily fallback) {
  const TDecodedImage d = DecodeImage(image, fallback);
  if (d.headerState != THeaderState::HatImage) return Refused("The image has no HAT header to edit.");
  if (!d.failure.empty()) return Refused(d.failure);
  for (const std::optional<std::string>* text : {&edit.vendor, &edit.product})
    if (*text && (*text)->size() > MaxAtomTextBytes)
      return Refused(std::string("The ") + (text == &edit.vendor ? "vendor" : "product") + " text is " +
                     std::to_string((*text)->size()) + " bytes long; an atom holds at most " +
                     std::to_string(MaxAtomTextBytes) + ".");

  std::vector<TAtomDraft> drafts;
  std::vector<size_t> customAt;  // draft index of each custom atom
  for (const TAtomEntry& e : d.entries) {
    if (e.type == atCustom) customAt.push_back(drafts.size());
    // The address of e is kept, so d must stay alive and unchanged until the atoms are written.
    drafts.push_back({e.type, std::vector<uint8_t>(image.begin() + e.dataOffset, image.begin() + e.dataOffset + e.dataBytes), &e});
  }
  const auto noCustom = [&](size_t n) {
    return "There is no custom atom " + std::to_string(n) + ": the image holds " + std::to_string(customAt.size()) +
           ".";
  };
  const bool vendorEdit = edit.vendor || edit.product || edit.pid || edit.pver || edit.uuid;
  if (vendorEdit) {
    const auto vendor = std::find_if(drafts.begin(), drafts.end(), [](const TAtomDraft& a) { return a.type == atVendor; });
    if (vendor == drafts.end()) return Refused("The image holds no vendor atom to edit.");
    vendor->data = EditedVendorData(vendor->data, d.layout, edit);
    vendor->original = nullptr;
  }
  // Done before any draft is inserted, while customAt still matches. A number given twice keeps
  // the later data; one that is also removed is gone in the end.
  for (const auto& [n, data] : edit.setCustoms) {
    if (n >= customAt.size()) return Refused(noCustom(n));
    if (data.empty()) return Refused(EmptyCustom("replaced"));
    drafts[customAt[n]].data = data;
    drafts[customAt[n]].original = nullptr;
  }
  for (const size_t n : edit.removeCustoms)
    if (n >= customAt.size()) return Refused(noCustom(n));
  // The platform's order puts new custom atoms after the last one, else before
  // bank 1 and the power atom.
  size_t insertAt = customAt.empty() ? drafts.size() : customAt.back() + 1;
  if (customAt.empty())
    for (size_t i = 0; i < drafts.size(); ++i)
      if (drafts[i].type == atGPIOBank1 || drafts[i].type == atPowerSupply) {
        insertAt = i;
        break;
      }
  for (const std::vector<uint8_t>& data : edit.addCustoms) {
    if (data.empty()) return Refused(EmptyCustom("added"));
    // New atoms keep their given order and land behind the last old custom atom, so customAt stays
    // right: with customs at 2 and 3, two new ones go to 4 and 5.
    drafts.insert(drafts.begin() + static_cast<std::ptrdiff_t>(insertAt++), TAtomDraft{atCustom, data, nullptr});
  }
  // Erased from the back, without duplicates: with customs at 2 and 3, removing both erases 3
  // first, so 2 still names its atom. A number handled twice would take a neighbour with it.
  std::vector<size_t> removed = edit.removeCustoms;
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  for (auto n = removed.rbegin(); n != removed.rend(); ++n)
    drafts.erase(drafts.begin() + static_cast<std::ptrdiff_t>(customAt[*n]));

  // After the custom atoms: the atoms made here move their places.
  const TImageLayout layout = LayoutOf(d);
  if (edit.overlayName) {
    if (layout == ilClassic)
      return Refused("The image is in the classic layout, whose device-tree atom holds a compiled overlay, not an "
                     "overlay's name.");
    SetAtomData(drafts, atDeviceTree, std::vector<uint8_t>(edit.overlayName->begin(), edit.overlayName->end()));
  }
  if (edit.currentSupply) {
    if (layout != ilHatPlus)
      return Refused("The image is in the " + LayoutText(layout) +
                     ", which has no power-supply atom: only a HAT+ has one.");
    if (*edit.currentSupply == 0)
      drafts.erase(std::remove_if(drafts.begin(), drafts.end(),
                                  [](const TAtomDraft& a) { return a.type == atPowerSupply; }),
                   drafts.end());
    else
      SetAtomData(drafts, atPowerSupply, PowerDataOf(*edit.currentSupply));
  }
  if (edit.gpio.Any()) {
    if (!CarriesGpioMap(layout))
      return Refused("The image is in the " + LayoutText(layout) + ", which carries no GPIO map.");
    if (const std::string failure = EditGpioMap(drafts, edit.gpio); !failure.empty()) return Refused(failure);
  }
  if (drafts.size() > 0xFFFF) return Refused("An image holds at most 65535 atoms.");

  TheHeader header = d.atoms.header;
  header.numatoms = static_cast<uint16_t>(drafts.size());
  std::vector<uint8_t> atoms;
  for (size_t i = 0; i < drafts.size(); ++i) {
    const TAtomDraft& a = drafts[i];
    // An untouched atom is copied only while its stored count equals its new place. If the atom at
    // 2 is removed, the one at 3 moves to 2 and is rebuilt, because the count is among the bytes
    // the checksum covers.
    if (a.original && a.original->count == i) {
      atoms.insert(atoms.end(), image.begin() + a.original->offset, image.begin() + a.original->End());
      continue;
    }
    std::vector<uint8_t> bytes = AtomBytesOf(a.type, static_cast<uint16_t>(i), a.data);
    // The checksum is computed over header and data before PutU16 appends it to the same vector.
    PutU16(bytes, AtomCrc(d.layout, bytes.data(), static_cast<uint32_t>(bytes.size())));
    atoms.insert(atoms.end(), bytes.begin(), bytes.end());
  }
  const uint64_t total = uint64_t{HeaderBytes} + atoms.size();
  if (total > image.size())
    return Refused("The edited image needs " + std::to_string(total) + " bytes, more than the chip's " +
                   std::to_string(image.size()) + ".");
  header.eeplen = static_cast<uint32_t>(total);
  TEditedImage edited;
  edited.image = HeaderBytesOf(header);
  edited.image.insert(edited.image.end(), atoms.begin(), atoms.end());
  // total is at most image.size(), so this only extends the image.
  edited.image.resize(image.size(), 0xFF);
  return edited;
}
