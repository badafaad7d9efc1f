#include "atom_decoder.h"

#include <algorithm>

#include "atom_bytes.h"
#include "atom_text_rules.h"
#include "crc16.h"
#include "escaped_text.h"
#include "le_bytes.h"
#include "number_text.h"

namespace {
// Carries the failure text from ReadEntries to DecodeImage, which catches it. It does not derive
// from std::exception, so a handler for that type would not stop it.
struct TTruncated {
  std::string what;
};

std::string AtomName(uint16_t index) { return "Atom " + std::to_string(index); }

std::string AtomTitle(uint16_t index, uint16_t type, uint32_t offset) {
  return AtomName(index) + " (type " + HexWordText(type) + ") at offset " + AddressText(offset);
}

THeaderState StateWithoutHeader(const TEpromBuffer& image) {
  const auto all = [&](uint8_t value) {
    // The empty test is needed because all_of is true for an empty range; an empty image would
    // otherwise count as blank.
    return !image.empty() && std::all_of(image.begin(), image.end(), [&](uint8_t b) { return b == value; });
  };
  if (all(0xFF)) return THeaderState::BlankFF;
  if (all(0x00)) return THeaderState::BlankZero;
  return THeaderState::NoHeader;
}

// Does no bounds check of its own: e must have passed the length checks in ReadEntries.
std::vector<uint8_t> DataOf(const TEpromBuffer& image, const TAtomEntry& e) {
  return std::vector<uint8_t>(image.begin() + e.dataOffset, image.begin() + e.dataOffset + e.dataBytes);
}

// Reads the atom list into entries, each bounded by its own dlen; throws at the
// first atom that does not lie wholly inside the image.
void ReadEntries(const TEpromBuffer& image, uint16_t numatoms, std::vector<TAtomEntry>& entries) {
  // 64 bits wide so that adding a dlen near 4 GiB cannot wrap round and slip past the end check
  // below.
  uint64_t pos = HeaderBytes;
  for (uint16_t index = 0; index < numatoms; ++index) {
    // Must come before the reads of type, count and dlen, which lie in these 8 bytes.
    if (pos + AtomHeaderBytes > image.size())
      throw TTruncated{AtomName(index) + " at offset " + AddressText(static_cast<uint32_t>(pos)) +
                       ": its 8-byte header runs past the image end (" + std::to_string(image.size()) +
                       " bytes): the atom list is truncated."};
    TAtomEntry entry;
    entry.index = index;
    entry.offset = static_cast<uint32_t>(pos);
    entry.type = GetU16(image, entry.offset);
    entry.count = GetU16(image, entry.offset + 2);
    entry.dlen = GetU32(image, entry.offset + 4);
    const std::string title = AtomTitle(index, entry.type, entry.offset);
    // Keeps the subtraction that gives dataBytes from wrapping below zero.
    if (entry.dlen < AtomCrcBytes)
      throw TTruncated{title + " has a dlen of " + std::to_string(entry.dlen) +
                       ", too short for its CRC: the atom list is inconsistent."};
    if (pos + AtomHeaderBytes + entry.dlen > image.size())
      throw TTruncated{title + ": its dlen of " + std::to_string(entry.dlen) + " runs past the image end (" +
                       std::to_string(image.size()) + " bytes): the atom list is truncated or inconsistent."};
    entry.dataOffset = entry.offset + AtomHeaderBytes;
    entry.dataBytes = entry.dlen - AtomCrcBytes;
    // The CRC covers the atom header and the data. With 4 data bytes it covers 12, and the stored
    // CRC is read at offset + 12.
    const uint32_t covered = AtomHeaderBytes + entry.dataBytes;
    entry.storedCrc = GetU16(image, entry.offset + covered);
    // Both CRCs are computed because the layout is not known until the whole list has been read.
    entry.arcCrc = Crc16Arc(image.data() + entry.offset, covered);
    entry.classicCrc = CRC16(image.data() + entry.offset, covered);
    if (entry.type == atDeviceTree)
      entry.dtForm = IsCompiledOverlay(DataOf(image, entry)) ? TDtForm::Blob : TDtForm::Name;
    entries.push_back(entry);
    pos = entry.End();
  }
}

bool MatchesArc(const TAtomEntry& e) { return e.storedCrc == e.arcCrc; }
bool MatchesClassic(const TAtomEntry& e) { return e.storedCrc == e.classicCrc; }

// Each atom votes for the CRC it matches, and one matching both votes twice. With 3 ARC and 1
// classic matches the layout is Platform; with 2 and 2 the header version decides; with none the
// caller's fallback stands.
void DetectLayout(TDecodedImage& d, TLayoutFamily fallback) {
  for (const TAtomEntry& e : d.entries) {
    d.arcMatches += MatchesArc(e);
    d.classicMatches += MatchesClassic(e);
  }
  if (d.arcMatches != d.classicMatches) {
    d.layoutBasis = TLayoutBasis::Majority;
    d.layout = d.arcMatches > d.classicMatches ? TLayoutFamily::Platform : TLayoutFamily::Classic;
  } else if (d.arcMatches > 0) {
    d.layoutBasis = TLayoutBasis::Version;
    d.layout = d.atoms.header.version == 2 ? TLayoutFamily::Platform : TLayoutFamily::Classic;
  } else {
    d.layoutBasis = TLayoutBasis::Fallback;
    d.layout = fallback;
  }
}

// Where each known atom stands in the platform's order; -1 for the rest.
int OrderRank(uint16_t type) {
  switch (type) {
    case atVendor: return 0;
    case atGPIO: return 1;
    case atDeviceTree: return 2;
    case atCustom: return 3;
    case atGPIOBank1: return 4;
    case atPowerSupply: return 5;
    default: return -1;
  }
}


// A record of e's atom, replacing one found before, with its header fields and stored CRC.
template <typename TRecord>
TRecord& Fresh(TRecord& record, const TAtomEntry& e) {
  record = TRecord{};
  record.type = e.type;
  record.count = e.count;
  record.dlen = e.dlen;
  record.crc16 = e.storedCrc;
  return record;
}

class TChecker {
 public:
  TChecker(const TEpromBuffer& image, TDecodedImage& d) : FImage(image), FD(d) {}

  void Problem(TProblemKind kind, int atom, std::string text) { FD.problems.push_back({kind, atom, std::move(text)}); }

  void Header() {
    const uint8_t version = FD.atoms.header.version;
    // An unknown version is reported, but the atoms are still checked; the rules tied to version 1
    // or 2 then do not apply.
    if (version != 1 && version != 2)
      Problem(TProblemKind::UnknownVersion, -1,
              "Header: version " + std::to_string(version) + " is neither 1 (HAT) nor 2 (HAT+)");
  }

  void Atom(TAtomEntry& e) {
    const bool platform = FD.layout == TLayoutFamily::Platform;
    e.layoutCrc = platform ? e.arcCrc : e.classicCrc;
    const bool arc = MatchesArc(e), classic = MatchesClassic(e);
    e.check = arc && (platform || !classic) ? TCrcCheck::Arc : classic ? TCrcCheck::Classic : TCrcCheck::Bad;

    const std::string name = AtomName(e.index);
    if (e.count != e.index)
      Problem(TProblemKind::CountNotIndex, e.index,
              name + ": count is " + std::to_string(e.count) + ", not its index " + std::to_string(e.index));
    if (e.storedCrc != e.layoutCrc)
      Problem(TProblemKind::CrcMismatch, e.index,
              name + ": CRC mismatch (stored " + HexWordText(e.storedCrc) + ", the " + LayoutText(LayoutOf(FD)) +
                  " gives " + HexWordText(e.layoutCrc) + ")");

    const std::vector<uint8_t> data = DataOf(FImage, e);
    TAtoms& atoms = FD.atoms;
    if (atoms.header.version == 2) Order(e);
    switch (e.type) {
      case atVendor: Vendor(e, data); break;
      case atGPIO: {
        FD.hasGpioMap = true;
        GpioMap(e, GpioDataBytes);
        ReadGpioData(data, Fresh(atoms.gpio, e));
        break;
      }
      case atGPIOBank1: {
        FD.hasGpioBank1 = true;
        GpioMap(e, GpioBank1DataBytes);
        if (!OnlyPowerAfter(e))
          Problem(TProblemKind::Bank1NotLast, e.index, name + ": the GPIO map of bank 1 is not the last atom");
        ReadGpioBank1Data(data, Fresh(atoms.gpioBank1, e));
        break;
      }
      case atPowerSupply: Power(e, data); break;
      case atDeviceTree: DeviceTree(e, data); break;
      case atCustom:
        if (e.dataBytes == 0)
          Problem(TProblemKind::EmptyCustom, e.index,
                  "Custom atom " + std::to_string(e.index) + " is empty: the Pi drops the HAT node");
        atoms.customs.push_back(Custom(e, data));
        break;
      case atInvalid:
      case atInvalidHigh:
        Problem(TProblemKind::InvalidType, e.index, name + ": type " + HexWordText(e.type) + " is invalid" + Stops());
        break;
      default:
        Problem(TProblemKind::UnknownType, e.index, name + ": unknown type " + HexWordText(e.type) + Stops());
    }
  }

  // Runs after the atoms, for findings about the image as a whole.
  void Footer(uint32_t imageBytes) {
    const TheHeader& header = FD.atoms.header;
    const bool hasVendor = std::any_of(FD.entries.begin(), FD.entries.end(),
                                       [](const TAtomEntry& e) { return e.type == atVendor; });
    if (!FD.failure.empty()) {
      // The failing atom was not recorded, so the number of entries is its index. The vendor and
      // eeplen checks are left out here, as a partial list cannot answer them.
      Problem(TProblemKind::Truncated, static_cast<int>(FD.entries.size()), FD.failure);
    } else {
      if (!hasVendor) Problem(TProblemKind::NoVendor, -1, "The image has no vendor atom");
      // Without atoms the image ends right after the header.
      const uint32_t end = FD.entries.empty() ? HeaderBytes : FD.entries.back().End();
      if (header.eeplen != end)
        Problem(TProblemKind::EeplenNotEnd, -1,
                "Header: eeplen is " + std::to_string(header.eeplen) + ", but the atoms end at " +
                    std::to_string(end));
    }
    // Outside the branch above, so it is also reported when the atom list is cut short, often
    // together with it.
    if (header.eeplen > imageBytes)
      Problem(TProblemKind::LargerThanChip, -1,
              "The image is larger than the chip: eeplen is " + std::to_string(header.eeplen) + ", the chip holds " +
                  std::to_string(imageBytes) + " bytes");
    // The empty test keeps all_of from claiming a classic layout for an image without atoms.
    const bool allClassic = !FD.entries.empty() && FD.layout == TLayoutFamily::Classic &&
                            std::all_of(FD.entries.begin(), FD.entries.end(), MatchesClassic);
    if (allClassic)
      FD.notes.push_back(
          "Classic layout: every CRC is CRC-16/CCITT-FALSE, so the platform's tools will report its CRCs as "
          "mismatches");
  }

 private:
  // Only the first atom the firmware does not know stops it.
  std::string Stops() {
    // The flag lasts for the whole image, so later unknown or invalid atoms are reported without
    // the suffix.
    if (FStopped) return "";
    FStopped = true;
    return ": the Pi stops reading here";
  }

  void Vendor(const TAtomEntry& e, const std::vector<uint8_t>& data) {
    const std::string name = AtomName(e.index);
    if (e.index != 0) Problem(TProblemKind::VendorNotFirst, e.index, name + ": the vendor atom is not first");
    TheaVendor& vendor = Fresh(FD.atoms.vendor, e);
    ReadVendorData(data, FD.layout, vendor);
    // Tested first because data this short may lack the length bytes, which would read as 0 and
    // hide the problem from the next test.
    if (e.dlen < VendorFixedBytes)
      Problem(TProblemKind::VendorPastDlen, e.index,
              name + ": a dlen of " + std::to_string(e.dlen) + " is too short for the vendor atom's " +
                  std::to_string(VendorFixedBytes) + " fixed bytes");
    else if (VendorDataNeeds(data) > e.dataBytes)
      Problem(TProblemKind::VendorPastDlen, e.index,
              name + ": the vendor and product strings (" + std::to_string(vendor.vslen) + " + " +
                  std::to_string(vendor.pslen) + " bytes) run past its dlen of " + std::to_string(e.dlen));
  }

  // The vendor atom is checked on its own: first in any version.
  void Order(const TAtomEntry& e) {
    // A misplaced atom leaves the last rank alone: after custom (3), a device tree (2) is
    // reported, and a following custom (3) is not. Equal ranks pass, so several custom atoms may
    // follow each other.
    const int rank = OrderRank(e.type);
    if (rank <= 0) return;
    // An atom after the power atom is that atom's problem.
    if (rank < FLastRank && FLastType != atPowerSupply)
      Problem(TProblemKind::OutOfOrder, e.index,
              AtomName(e.index) + ": a " + TypeWords(e.type) + " atom after a " + TypeWords(FLastType) +
                  " atom is out of the platform's order (vendor, GPIO bank 0, DT, custom, GPIO bank 1, power)");
    else {
      // Also reached by a lower-ranked atom after the power atom, so the atoms behind it are
      // measured against that one.
      FLastRank = rank;
      FLastType = e.type;
    }
  }

  // The vendor type needs no words: FLastType is atVendor only while FLastRank is 0, and no rank
  // that gets here is below that.
  static const char* TypeWords(uint16_t type) {
    switch (type) {
      case atGPIO: return "GPIO bank 0";
      case atDeviceTree: return "device tree";
      case atCustom: return "custom";
      case atGPIOBank1: return "GPIO bank 1";
      default: return "power-supply";
    }
  }

  // Bank 1 comes last but for the power atom.
  bool OnlyPowerAfter(const TAtomEntry& e) const {
    const size_t next = e.index + 1u;
    if (next >= FD.atoms.header.numatoms) return true;
    // Exactly one atom may follow, and it must be power: with 4 atoms and bank 1 at index 2, index
    // 3 is looked at. The size test matters because a truncated list holds fewer entries than
    // numatoms announces.
    return next + 1 == FD.atoms.header.numatoms && next < FD.entries.size() &&
           FD.entries[next].type == atPowerSupply;
  }

  void DeviceTree(const TAtomEntry& e, const std::vector<uint8_t>& data) {
    const std::string name = AtomName(e.index);
    if (FFirstDeviceTree >= 0)
      Problem(TProblemKind::SecondDeviceTree, e.index,
              name + ": a second device-tree atom (the first is atom " + std::to_string(FFirstDeviceTree) +
                  "): an image holds one");
    else
      FFirstDeviceTree = e.index;
    FD.atoms.dt = Custom(e, data);
    if (data.empty()) {
      Problem(TProblemKind::EmptyDeviceTree, e.index, name + ": the device-tree atom is empty");
      return;
    }
    if (e.dtForm == TDtForm::Blob && FD.atoms.header.version == 2)
      Problem(TProblemKind::OverlayInHatPlus, e.index, name + ": a HAT+ names its overlay; it does not embed it");
    if (e.dtForm == TDtForm::Name && FD.atoms.header.version == 2) {
      const std::string problem = OverlayNameProblem(data);
      if (!problem.empty())
        Problem(TProblemKind::BadOverlayName, e.index,
                name + ": the overlay name \"" + EscapedText(std::string(data.begin(), data.end())) + "\" " + problem);
    }
    FD.notes.push_back(e.dtForm == TDtForm::Blob
                           ? name + " is a compiled device tree overlay of " + std::to_string(e.dataBytes) + " bytes"
                           : name + " names the device tree overlay \"" + EscapedText(OverlayName(data)) + "\"");
  }

  void Power(const TAtomEntry& e, const std::vector<uint8_t>& data) {
    const std::string name = AtomName(e.index);
    FD.hasPower = true;
    if (e.dlen != PowerDataBytes)
      Problem(TProblemKind::PowerWrongLength, e.index,
              name + ": the power-supply atom's dlen is " + std::to_string(e.dlen) + ", not " +
                  std::to_string(PowerDataBytes));
    // In a version 1 image the atom is reported as misplaced altogether, so its position is not
    // judged as well.
    if (FD.atoms.header.version == 1)
      Problem(TProblemKind::PowerInHat, e.index,
              name + ": a power-supply atom belongs in a HAT+ image, not in header version 1");
    else if (e.index + 1u != FD.atoms.header.numatoms)
      Problem(TProblemKind::PowerNotLast, e.index, name + ": the power-supply atom is not the last atom");
    Fresh(FD.atoms.power, e).current_ma = ReadPowerData(data);
  }

  // dlen is the length the map should have, compared with the entry's own dlen, which includes the
  // CRC.
  void GpioMap(const TAtomEntry& e, uint32_t dlen) {
    const std::string name = AtomName(e.index);
    if (e.dlen != dlen)
      Problem(TProblemKind::GpioWrongLength, e.index,
              name + ": the GPIO map's dlen is " + std::to_string(e.dlen) + ", not " + std::to_string(dlen));
    if (FD.atoms.header.version == 2)
      Problem(TProblemKind::GpioInHatPlus, e.index, name + ": a HAT+ image carries no GPIO map");
  }

  // Takes data by value and moves it into the record; the caller passes its own vector as a copy
  // and can still read the overlay name from it afterwards.
  static TheaCustom Custom(const TAtomEntry& e, std::vector<uint8_t> data) {
    TheaCustom custom;
    custom.type = e.type;
    custom.count = e.count;
    custom.dlen = e.dlen;
    custom.data = std::move(data);
    custom.crc16 = e.storedCrc;
    // The offset of the data in the image, not of the atom header.
    custom.position = e.dataOffset;
    return custom;
  }

  const TEpromBuffer& FImage;
  TDecodedImage& FD;
  bool FStopped = false;
  int FFirstDeviceTree = -1;
  int FLastRank = 0;
  uint16_t FLastType = atVendor;
};
}  // namespace

std::string OverlayName(const std::vector<uint8_t>& data) {
  return std::string(data.begin(), std::find(data.begin(), data.end(), 0));
}

TDecodedImage DecodeImage(const TEpromBuffer& image, TLayoutFamily fallback) {
  TDecodedImage d;
  d.layout = fallback;
  TheHeader& header = d.atoms.header;
  // Copies no more than the image holds, because its length has not been checked yet.
  std::copy_n(image.begin(), std::min<size_t>(image.size(), header.signature.size()), header.signature.begin());
  // The signature array need not contain a zero, so its end bounds the search.
  const std::string signature(header.signature.data(),
                              std::find(header.signature.begin(), header.signature.end(), '\0'));
  if (signature != HatSignature) {
    // Not a HAT image: nothing to decode, and no failure.
    d.headerState = StateWithoutHeader(image);
    d.firstBytes.assign(image.begin(), image.begin() + std::min(image.size(), ShownFirstBytes));
    return d;
  }
  d.headerState = THeaderState::HatImage;
  // Comes after the signature test, so a short image that starts with the signature is a truncated
  // HAT image, not one without a header.
  if (image.size() < HeaderBytes) {
    d.failure = "The header runs past the image end (" + std::to_string(image.size()) +
                " bytes): the image is truncated.";
    // Added by hand because this path returns before a checker exists.
    d.problems.push_back({TProblemKind::Truncated, -1, d.failure});
    return d;
  }
  header = ReadHeader(image);
  try {
    // The entries are filled in place, so those read before a throw remain for the checks below.
    ReadEntries(image, header.numatoms, d.entries);
  } catch (const TTruncated& truncated) {
    d.failure = truncated.what;
  }
  // Has to precede the checker, which reads d.layout for the expected CRC and for the UUID's byte
  // order.
  DetectLayout(d, fallback);

  TChecker checker(image, d);
  checker.Header();
  for (TAtomEntry& entry : d.entries) checker.Atom(entry);
  checker.Footer(static_cast<uint32_t>(image.size()));
  return d;
}

TImageLayout LayoutOf(const TDecodedImage& decoded) {
  return LayoutOfImage(decoded.layout, decoded.atoms.header.version);
}
