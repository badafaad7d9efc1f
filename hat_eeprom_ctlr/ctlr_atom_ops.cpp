// The controller's decoding and building: between the image and the decoded atoms.
#include <algorithm>

#include "atom_decoder.h"
#include "hat_eeprom_ctlr.h"
#include "image_builder.h"
#include "number_text.h"
#include "uuid_source.h"

void THat_eeprom_ctlr::ResetAtoms() {
  // Everything, not only counts: values of an earlier chip must not look current.
  FDecoded = TDecodedImage{};
  // A fresh TDecodedImage has its default layout, and BuildBuffer lays out in the one stored here,
  // so the chosen one must be put back.
  FDecoded.layout = FamilyOf(FLayout);
}

void THat_eeprom_ctlr::ParseAtoms() {
  ResetAtoms();
  Begin();
  FDecoded = DecodeImage(*FBuffer, FamilyOf(FLayout));
  if (!FDecoded.failure.empty()) Fail(msg::ParseAtoms, TFailureKind::FormatError, FDecoded.failure);
}

// Changes the decoded atoms only; the image bytes get the new UUID when BuildBuffer lays them out.
void THat_eeprom_ctlr::NewUUID() { FDecoded.atoms.vendor.uuid = SystemUuid(); }

// Fills the decoded state without touching the image, so BuildBuffer must follow before the bytes
// match these atoms.
void THat_eeprom_ctlr::InitAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid,
                                 uint16_t pver) {
  ResetAtoms();
  FDecoded.atoms = NewAtoms(vendorText, productText, pid, pver, SystemUuid(), FLayout);
  FDecoded.headerState = THeaderState::HatImage;
}

// Lays the atoms out in the layout they were decoded or set up in, not in FLayout, which may have
// been changed since. Decoding the result again brings positions and checks in line with the new
// bytes.
void THat_eeprom_ctlr::BuildBuffer() {
  ImageReplaced();
  LayOutImage(FDecoded.atoms, FDecoded.layout, *FBuffer);
  FDecoded = DecodeImage(*FBuffer, FDecoded.layout);
}

// Guards both payload operations: index must name a decoded atom, the atom must lie inside the
// current image, and size must match exactly.
bool THat_eeprom_ctlr::FindCustom(uint16_t index, uint16_t size) {
  if (!FInitialized) Init();
  const size_t known = FDecoded.atoms.customs.size();
  if (index >= known) {
    Fail(msg::CustomNotInitialized, TFailureKind::FormatError,
         "There is no custom atom " + std::to_string(index) + ": the image holds " + std::to_string(known) +
             " custom atom" + (known == 1 ? "" : "s") + ".");
    return false;
  }
  const TheaCustom& custom = FDecoded.atoms.customs[index];
  // A smaller capacity chosen since the decode may have cut the atom off.
  if (custom.position + custom.dlen > FBuffer->size()) {
    Fail(msg::CustomNotInitialized, TFailureKind::FormatError,
         "Custom atom " + std::to_string(index) + " at " + AddressText(custom.position - AtomHeaderBytes) +
             " lies beyond the image of " + std::to_string(FBuffer->size()) + " bytes: read the chip again.");
    return false;
  }
  // dlen counts the payload and the 2 CRC bytes: a dlen of 12 accepts only a size of 10.
  if (custom.dlen != static_cast<uint32_t>(size) + 2) {
    Fail(msg::CustomDataSize, TFailureKind::FormatError,
         "Custom atom " + std::to_string(index) + " holds " + std::to_string(custom.dlen - 2) + " payload bytes, not " +
             std::to_string(size) + ".");
    return false;
  }
  return true;
}

// Changes the payload in the image, renews its CRC, and then writes both to the chip. The image is
// changed and decoded before the chip write, so it holds the new payload whatever the write
// brings.
void THat_eeprom_ctlr::SetCustomData(uint16_t index, const uint8_t* source, uint16_t size) {
  if (!FindCustom(index, size)) return;
  TEpromBuffer& image = *FBuffer;
  // The decoder only records atoms wholly inside the image, so header, payload and CRC fit.
  const uint16_t p = static_cast<uint16_t>(FDecoded.atoms.customs[index].position);
  ImageReplaced();
  std::copy_n(source, size, image.begin() + p);
  // The CRC covers the atom's header too, so it starts AtomHeaderBytes before the payload.
  const uint16_t crc = AtomCrc(FDecoded.layout, image.data() + p - AtomHeaderBytes, size + AtomHeaderBytes);
  // Low byte first: a CRC of 0x1234 is stored as 0x34, 0x12.
  image[p + size] = static_cast<uint8_t>(crc & 0xFF);
  image[p + size + 1] = static_cast<uint8_t>(crc >> 8);
  FDecoded = DecodeImage(image, FDecoded.layout);
  // The header keeps its bytes, so only payload and CRC go out: 12 bytes for a size of 10.
  WriteArray(p, static_cast<uint16_t>(size + 2), image);
}

// The destination must have room for size bytes; a refused request leaves it untouched.
void THat_eeprom_ctlr::GetCustomData(uint16_t index, uint8_t* destination, uint16_t size) {
  if (!FindCustom(index, size)) return;
  std::copy_n(FDecoded.atoms.customs[index].data.begin(), size, destination);
}

// Built apart from the current image and handed to SetImage only on success, so refused content
// leaves the image as it was.
void THat_eeprom_ctlr::BuildContent(const TImageContent& content) {
  Begin();
  const TBuiltImage built = BuildImage(content, static_cast<uint32_t>(FBuffer->size()));
  if (built.failure.Failed()) {
    Fail(msg::BuildImage, TFailureKind::FormatError, built.failure.detail);
    return;
  }
  SetImage(built.bytes);
}

void THat_eeprom_ctlr::EditImage(const TImageEdit& edit) {
  Begin();
  // The leading :: reaches the free function; without it the name would find this method.
  const TEditedImage edited = ::EditImage(*FBuffer, edit, FamilyOf(FLayout));
  if (edited.failure.Failed()) {
    Fail(msg::EditImage, TFailureKind::FormatError, edited.failure.detail);
    return;
  }
  SetImage(edited.image);
}

// Shorter input is allowed: 100 bytes in an image of 4096 leave 3996 bytes of 0xFF. The size check
// comes first because the copy below has no bound of its own.
void THat_eeprom_ctlr::SetImage(const std::vector<uint8_t>& bytes) {
  Begin();
  if (bytes.size() > FBuffer->size()) {
    Fail(msg::SetImage, TFailureKind::FormatError,
         "The image of " + CountText(bytes.size()) + " bytes does not fit in the " + CountText(FBuffer->size()) +
             " bytes of the chip chosen.");
    return;
  }
  // A new array, so that a holder of the old one keeps its bytes.
  auto image = std::make_shared<TEpromBuffer>(FBuffer->size(), 0xFF);
  std::copy(bytes.begin(), bytes.end(), image->begin());
  FBuffer = std::move(image);
  ImageReplaced();
  FDecoded = DecodeImage(*FBuffer, FamilyOf(FLayout));
}
