/*
 * Checks whether the HAT node the firmware published at boot agrees with the bytes of a chip or an
 * image. CheckPi decodes the bytes and reads the node: without a node, one line collects the
 * possible causes; with one, the fields are compared one by one and a summary follows if some
 * differ. For a HAT image the overlay is looked up as well. The helpers return lines and share no
 * state, and the verdict comes last because it depends on the marks of the lines gathered.
 */
#include "pi_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "atom_decoder.h"
#include "boot_config.h"
#include "escaped_text.h"
#include "hat_map.h"
#include "hat_node.h"
#include "option_names.h"
#include "uuid_bytes.h"
#include "uuid_text.h"

namespace {
constexpr int FirmwareAddress = 0x50;
const char* const Reboot = "reboot with the board on (sudo reboot)";

TCheckLine Line(const char* key, std::string title, TCheckMark mark, std::string seen) {
  TCheckLine line;
  line.key = key;
  line.title = std::move(title);
  line.mark = mark;
  line.seen = std::move(seen);
  return line;
}

// Four digits, zero-padded and in lower case: 10 gives "0x000a". That is six characters and the
// NUL, which fits the eight.
std::string Hex16(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for a negative char, which a byte
  // above 0x7F can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "Custom atom 1 is empty" as a clause: "custom atom 1 is empty".
std::string LowerFirst(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// A field is either Pass or Fail, never Warning, and CheckPi's count of differences relies on
// that. What was seen stays empty as both values go into compared.
TCheckLine Field(const char* key, const std::string& pi, const std::string& board, bool same) {
  TCheckLine line = Line(key, key, same ? TCheckMark::Pass : TCheckMark::Fail, "");
  line.compared = TCheckLine::TCompared{pi, board};
  return line;
}

// The raw strings are compared and only the shown ones are escaped, so escaping can't affect the
// result. Case is ignored for the UUID and the hex numbers, where "0x00AB" and "0x00ab" are the
// same value.
TCheckLine TextField(const char* key, const std::string& pi, const std::string& board, bool caseMatters = true) {
  return Field(key, EscapedText(pi), EscapedText(board), caseMatters ? pi == board : Lower(pi) == Lower(board));
}

// Shows the size and at most eight bytes: two bytes give "2 bytes: 41 42", none give "0 bytes",
// and nine give the first eight and an ellipsis.
std::string BytesText(const std::vector<uint8_t>& bytes) {
  std::string text = std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += (i == 0 ? ": " : " ") + std::string(hex);
  }
  return bytes.size() > 8 ? text + " \u2026" : text;
}

// The firmware may end an atom's bytes with a NUL of its own.
TCheckLine CustomField(size_t index, const std::vector<uint8_t>* pi, const std::vector<uint8_t>* board) {
  const std::string key = "custom_" + std::to_string(index);
  // A null pointer means that side has no atom at this index, which is a difference even when the
  // other side's atom is empty.
  bool same = pi && board;
  if (same) {
    // Only one extra byte, only a NUL and only on the Pi's side is forgiven: board 41 42 against
    // Pi 41 42 00 compares the first two bytes and passes, while Pi 41 42 43 fails. The size test
    // also ensures pi isn't empty when back() is called.
    const bool addedNul = pi->size() == board->size() + 1 && pi->back() == 0;
    same = std::equal(board->begin(), board->end(), pi->begin(), pi->begin() + (addedNul ? board->size() : pi->size())) &&
           (addedNul || pi->size() == board->size());
  }
  TCheckLine line = Field("", pi ? BytesText(*pi) : "none", board ? BytesText(*board) : "none", same);
  line.key = line.title = key;
  if (!same && pi && board) {
    // Both ends are given, so the search stops at the shorter side: 41 42 against 41 42 43 reports
    // byte 2, counted from 0. The position helps where the difference lies past the eight bytes
    // shown.
    const auto differ = std::mismatch(board->begin(), board->end(), pi->begin(), pi->end());
    line.seen = "they differ from byte " + std::to_string(differ.first - board->begin()) + " on";
  }
  return line;
}

std::vector<TCheckLine> FieldLines(const THatNode& node, const TDecodedImage& decoded) {
  const TheaVendor& vendor = decoded.atoms.vendor;
  std::vector<TCheckLine> lines = {
      TextField("vendor", node.vendor, vendor.vstr),
      TextField("product", node.product, vendor.pstr),
      TextField("uuid", node.uuid, CanonicalUuidText(vendor.uuid), false),
      TextField("product_id", node.productId, Hex16(vendor.pid), false),
      TextField("product_ver", node.productVer, Hex16(vendor.pver), false),
  };
  const std::vector<TheaCustom>& customs = decoded.atoms.customs;
  // Runs to the longer of the two lists so that an atom only one side has is reported too: with
  // two on the Pi and one on the board, custom_1 shows "none" for the board and fails.
  for (size_t i = 0; i < std::max(node.customs.size(), customs.size()); ++i)
    lines.push_back(CustomField(i, i < node.customs.size() ? &node.customs[i] : nullptr,
                                i < customs.size() ? &customs[i].data : nullptr));
  return lines;
}

// Why the firmware may have published nothing for this board.
TCheckLine NoNodeLine(const TPiCheckRequest& request, const TDecodedImage& decoded,
                      const std::optional<TBootConfig>& config) {
  // The causes are gathered, not ranked by proof: each test below adds its own, and several can
  // stand together.
  TCheckLine line = Line("hat-node", "HAT node", TCheckMark::Fail,
                         std::string("no ") + HatNodePath + ": the firmware read no board at boot");
  line.maybe.push_back(std::string("the board was flashed or fitted since the boot: ") + Reboot);
  // forceEepromReadOff is both flag and line number: 0 means there is no such line, anything else
  // is the line to name and to comment out.
  if (config && config->forceEepromReadOff)
    line.maybe.push_back("force_eeprom_read=0 in line " + std::to_string(config->forceEepromReadOff) + " of " +
                         config->path + ": the firmware reads no HAT EEPROM (sudo sed -i '" +
                         std::to_string(config->forceEepromReadOff) + "s/^/#/' " + config->path + ")");
  const bool chip = request.of == TBytesOf::Chip;
  if (decoded.headerState != THeaderState::HatImage)
    line.maybe.push_back(std::string(chip ? "the chip" : "the image") + " holds no HAT image: " +
                         HeaderStateText(decoded, request.of));
  // An empty custom atom is stated as a plain fact, while other problems are introduced as
  // something the firmware may refuse.
  for (const TImageProblem& problem : decoded.problems)
    line.maybe.push_back(problem.kind == TProblemKind::EmptyCustom ? LowerFirst(problem.text)
                                                                   : "the firmware may refuse it: " + problem.text);
  // An image doesn't tell which address the board's EEPROM has, so the address is only raised as a
  // possibility; for a chip the request's address decides.
  if (!chip)
    line.maybe.push_back("the board's EEPROM is not at " + EepromAddressText(FirmwareAddress) +
                         ", the only one the firmware reads (zorvane-cli doctor shows which answer)");
  else if (request.address != FirmwareAddress)
    line.maybe.push_back("this chip is at " + EepromAddressText(request.address) + ": the firmware reads only " +
                         EepromAddressText(FirmwareAddress));
  return line;
}

// The overlay the firmware loads for the board: the HAT map's when it maps the
// board, else the one the image names, looked for in the boot partition.
TCheckLine OverlayLine(const TSystemRoot& root, const TDecodedImage& decoded) {
  const char* key = "overlay";
  const char* title = "Overlay";
  const std::string boot = BootPartition(root);
  const std::string folder = boot + "/overlays";
  const TheaVendor& vendor = decoded.atoms.vendor;
  // The first atom with a device tree form settles which overlay counts; later ones are not looked
  // at.
  const auto dt = std::find_if(decoded.entries.begin(), decoded.entries.end(),
                               [](const TAtomEntry& entry) { return entry.dtForm != TDtForm::None; });
  const TDtForm form = dt == decoded.entries.end() ? TDtForm::None : dt->dtForm;
  // Only the Name form holds a name to extract; for the other forms own stays empty and must not
  // be used to build a file path.
  const std::string own = form == TDtForm::Name ? OverlayName(decoded.atoms.dt.data) : "";
  const std::string ownText = form == TDtForm::Name   ? "the image's " + EscapedText(own)
                              : form == TDtForm::Blob ? std::string("the compiled overlay the image carries")
                                                      : std::string("none, as the image names none");

  // The map is consulted before the image's own overlay because an entry for this board overrides
  // it.
  if (const std::optional<THatMap> map = ReadHatMap(root, boot)) {
    // A map with a problem can't show whether it covers this board, so the answer is a warning,
    // which also keeps the report from passing.
    if (!map->problem.empty())
      return Line(key, title, TCheckMark::Warning,
                  "the HAT map " + map->path + " " + map->problem + ": it may give the board another overlay");
    if (const THatMapEntry* entry = MappedEntry(*map, CanonicalBytes(vendor.uuid), vendor.vstr, vendor.pstr)) {
      const std::string mapped = OverlayBaseName(entry->overlay);
      const std::string by = entry->uuid && *entry->uuid == CanonicalBytes(vendor.uuid) ? "its UUID" : "its vendor and product";
      // An entry naming the same overlay as the image changes nothing, so the check goes on to
      // look for the file. An image that carries a compiled overlay or names none fails here, as
      // the mapped one is loaded in its place.
      if (form != TDtForm::Name || mapped != own) {
        return Line(key, title, TCheckMark::Fail,
                    "the HAT map " + map->path + " maps this board (by " + by + ", node " + EscapedText(entry->node) +
                        ") to " + EscapedText(entry->overlay) + ": the firmware loads it instead of " + ownText);
      }
    }
  }
  // A compiled overlay travels in the image and no overlay needs no file, so neither depends on
  // the overlays folder.
  if (form != TDtForm::Name) return Line(key, title, TCheckMark::Pass, ownText);
  // A missing folder says nothing about the overlay itself, hence a warning here and a failure
  // only when the folder exists without the file.
  if (!root.Exists(folder))
    return Line(key, title, TCheckMark::Warning, "no " + folder + " to look for " + EscapedText(own) +
                                                     ".dtbo in: is the boot partition mounted?");
  const std::string file = folder + "/" + own + ".dtbo";
  if (root.Exists(file)) return Line(key, title, TCheckMark::Pass, EscapedText(own) + " (" + file + ")");
  TCheckLine line = Line(key, title, TCheckMark::Fail,
                         "the image names " + EscapedText(own) + ", and there is no " + file +
                             ": the firmware finds no overlay to load");
  line.mend = {"sudo cp " + EscapedText(own) + ".dtbo " + folder + "/"};
  return line;
}
}  // namespace

TCheckReport CheckPi(const TPiCheckRequest& request) {
  TCheckReport report;
  const bool chip = request.of == TBytesOf::Chip;
  report.boardSide = chip ? "The chip" : "The image";
  const TDecodedImage decoded = DecodeImage(request.image, request.fallback);
  const std::optional<THatNode> node = ReadHatNode(request.root);
  if (!node) {
    // The boot configuration is read only here, as it serves to explain a missing node.
    report.lines.push_back(NoNodeLine(request, decoded, ReadBootConfig(request.root)));
  } else {
    report.lines.push_back(Line("hat-node", "HAT node", TCheckMark::Pass,
                                std::string(HatNodePath) + ": the firmware read a board at boot"));
    const std::vector<TCheckLine> fields = FieldLines(*node, decoded);
    report.lines.insert(report.lines.end(), fields.begin(), fields.end());
    // Counted over the fields alone, so the summary's number leaves out the node and overlay
    // lines.
    const size_t differ = static_cast<size_t>(std::count_if(
        fields.begin(), fields.end(), [](const TCheckLine& line) { return line.mark == TCheckMark::Fail; }));
    if (differ > 0) {
      TCheckLine line = Line("fields", "Fields", TCheckMark::Fail,
                             std::to_string(differ) + (differ == 1 ? " field differs" : " fields differ"));
      line.maybe = {std::string(chip ? "the chip was changed since the boot: " : "the board was changed since the boot: ") +
                        Reboot,
                    chip ? "another board answered at boot" : "the image is not the one on the board"};
      report.lines.push_back(line);
    }
  }
  // Looked at with or without a node, but only for a HAT image, as the vendor and overlay atoms
  // are what the lookup starts from. Other bytes get no overlay line, and the verdict below fails
  // them by their header state.
  if (decoded.headerState == THeaderState::HatImage) report.lines.push_back(OverlayLine(request.root, decoded));
  // What could not be looked at is not proven either.
  report.passed = node && decoded.headerState == THeaderState::HatImage &&
                  std::all_of(report.lines.begin(), report.lines.end(),
                              [](const TCheckLine& line) { return line.mark == TCheckMark::Pass; });
  return report;
}
