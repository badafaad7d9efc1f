// Decoding an image as the Pi reads it: every atom in order, checked, with the
// problems the firmware would trip over.
#pragma once

#include <string>
#include <vector>

#include "hat_types.h"
#include "image_layout.h"

enum class THeaderState {
  HatImage,   // starts with the "R-Pi" header
  BlankFF,    // every byte 0xFF: an erased chip
  BlankZero,  // every byte 0x00
  NoHeader,   // something else
};

// Which CRC an atom's stored value matches.
enum class TCrcCheck { Arc, Classic, Bad };

// What a device-tree atom holds.
enum class TDtForm { None, Blob, Name };

// One atom as found in the image; it lies wholly inside it.
struct TAtomEntry {
  uint16_t index = 0;  // position in the list, from 0
  uint16_t type = 0;
  uint16_t count = 0;
  uint32_t offset = 0;  // of the atom header
  uint32_t dlen = 0;
  uint32_t dataOffset = 0;  // the data: dataBytes from here, then the CRC
  uint32_t dataBytes = 0;
  uint16_t storedCrc = 0;
  uint16_t arcCrc = 0;      // computed over type .. data
  uint16_t classicCrc = 0;  // computed over type .. data
  TCrcCheck check = TCrcCheck::Bad;
  uint16_t layoutCrc = 0;  // what the image's layout computes
  TDtForm dtForm = TDtForm::None;
  uint32_t End() const { return offset + AtomHeaderBytes + dlen; }
};

enum class TProblemKind {
  UnknownVersion,
  CountNotIndex,
  CrcMismatch,
  EmptyCustom,
  Bank1NotLast,
  GpioInHatPlus,
  VendorNotFirst,
  NoVendor,
  VendorPastDlen,
  GpioWrongLength,
  PowerWrongLength,
  PowerInHat,        // a power-supply atom in a header version 1 image
  PowerNotLast,
  OverlayInHatPlus,  // a compiled overlay where a HAT+ names one
  BadOverlayName,    // HAT+: a name the firmware cannot look up as a file
  SecondDeviceTree,
  EmptyDeviceTree,
  OutOfOrder,        // HAT+: not in the platform's atom order
  UnknownType,
  InvalidType,
  EeplenNotEnd,
  LargerThanChip,
  Truncated,
};

struct TImageProblem {
  TProblemKind kind;
  int atom;          // its index, or -1 for the header and the image as a whole
  std::string text;  // the line shown, e.g. "Atom 2: CRC mismatch (…)"
};

// How the layout was found.
enum class TLayoutBasis {
  Majority,  // more atoms match its CRC than the other
  Version,   // as many match either: header version 2 is platform
  Fallback,  // no atom matches either: the caller's choice
};

struct TDecodedImage {
  // The records the Header, Vendor, GPIO and Custom pages read. A second vendor or
  // GPIO atom replaces the first; customs holds every custom atom in order.
  TAtoms atoms;
  THeaderState headerState = THeaderState::NoHeader;
  std::vector<uint8_t> firstBytes;  // without a header: the image's first bytes
  TLayoutFamily layout = TLayoutFamily::Classic;
  TLayoutBasis layoutBasis = TLayoutBasis::Fallback;
  int arcMatches = 0, classicMatches = 0;
  std::vector<TAtomEntry> entries;
  std::vector<TImageProblem> problems;
  std::vector<std::string> notes;  // information, not problems
  bool hasGpioMap = false;         // a bank-0 GPIO atom is there
  bool hasGpioBank1 = false;       // atoms.gpioBank1 holds one
  bool hasPower = false;           // atoms.power holds one
  // Empty, or why the atom list could not be read to its end; what came before
  // the failing atom is decoded, the failing one is not recorded.
  std::string failure;
};

// The text of a device-tree atom that names its overlay: up to a terminating
// zero byte if it has one.
std::string OverlayName(const std::vector<uint8_t>& data);

// How many first bytes a decode keeps of an image without a header.
constexpr size_t ShownFirstBytes = 8;

// fallback: the layout when no atom's CRC matches either. The chip is image.size() bytes.
TDecodedImage DecodeImage(const TEpromBuffer& image, TLayoutFamily fallback = TLayoutFamily::Classic);

// The layout the decoded image is in: its family, and for the platform's family
// its header version (a HAT or a HAT+).
TImageLayout LayoutOf(const TDecodedImage& decoded);
