/*
 * Rebuilds an image with one custom atom added or replaced. The image is decoded, its payloads are
 * copied into a list, the list is edited, and then each atom is written out again with a new count
 * and CRC behind an updated header. The input is not modified, and a refusal returns only a
 * failure text.
 */
#include "custom_atom_placement.h"

#include <algorithm>

#include "atom_bytes.h"
#include "atom_decoder.h"
#include "le_bytes.h"

namespace {
struct TPlainAtom {
  uint16_t type;
  std::vector<uint8_t> data;
};

TPlacedAtom Refused(std::string why) {
  TPlacedAtom edit;
  edit.failure = std::move(why);
  return edit;
}
}  // namespace

TPlacedAtom PlaceCustomAtom(const TEpromBuffer& image, const std::vector<uint8_t>& data,
                           std::optional<uint16_t> customIndex, TLayoutFamily fallback) {
  const TDecodedImage decoded = DecodeImage(image, fallback);
  if (decoded.headerState != THeaderState::HatImage) return Refused("The image has no HAT header to add an atom to.");
  // The body is rebuilt from the decoded entries alone, so atoms past the point of failure would
  // be lost.
  if (!decoded.failure.empty()) return Refused("The image's atoms cannot be read to their end: " + decoded.failure);
  if (data.empty()) return Refused("The board's custom atom is empty: the Pi drops the HAT node.");

  std::vector<TPlainAtom> atoms;
  std::vector<size_t> customs;
  for (const TAtomEntry& e : decoded.entries) {
    // Taken before the push_back, the size is the index this atom is about to get.
    if (e.type == atCustom) customs.push_back(atoms.size());
    atoms.push_back({e.type, std::vector<uint8_t>(image.begin() + e.dataOffset,
                                                  image.begin() + e.dataOffset + e.dataBytes)});
  }
  if (customIndex) {
    if (*customIndex >= customs.size())
      return Refused("The image has " + std::to_string(customs.size()) + " custom atoms: there is no custom atom " +
                     std::to_string(*customIndex) + " to replace.");
    atoms[customs[*customIndex]].data = data;
  } else {
    // The atom count is a 16-bit field: one more than 0xFFFF would wrap to 0.
    if (atoms.size() >= 0xFFFF) return Refused("An image holds at most 65535 atoms.");
    const auto bank1 = std::find_if(atoms.begin(), atoms.end(), [](const TPlainAtom& a) { return a.type == atGPIOBank1; });
    // With customs at indexes 2 and 3 the new atom goes in at 4. With neither customs nor a bank 1
    // map, find_if gave end and the atom is appended.
    const auto at = customs.empty() ? bank1 : atoms.begin() + static_cast<std::ptrdiff_t>(customs.back() + 1);
    atoms.insert(at, {atCustom, data});
  }

  std::vector<uint8_t> body;
  for (size_t i = 0; i < atoms.size(); ++i) {
    std::vector<uint8_t> atom = AtomBytesOf(atoms[i].type, static_cast<uint16_t>(i), atoms[i].data);
    // The CRC is computed before it is added to the atom, so it does not cover itself.
    const uint16_t crc = AtomCrc(decoded.layout, atom.data(), static_cast<uint32_t>(atom.size()));
    PutU16(atom, crc);
    body.insert(body.end(), atom.begin(), atom.end());
  }
  TheHeader header = ReadHeader(image);
  header.numatoms = static_cast<uint16_t>(atoms.size());
  header.eeplen = static_cast<uint32_t>(HeaderBytes + body.size());
  if (header.eeplen > image.size())
    return Refused("With the board's custom atom the image needs " + std::to_string(header.eeplen) +
                   " bytes, more than the chip's " + std::to_string(image.size()) + ".");
  TPlacedAtom edit;
  edit.layout = decoded.layout;
  edit.image = HeaderBytesOf(header);
  edit.image.insert(edit.image.end(), body.begin(), body.end());
  // Restores the size of the given image; bytes that followed the old atoms are not carried over.
  edit.image.resize(image.size(), 0xFF);
  return edit;
}
