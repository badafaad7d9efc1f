#include "decode_report.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <iterator>
#include <nlohmann/json.hpp>

#include "atom_bytes.h"
#include "atom_report.h"
#include "custom_atom_content.h"
#include "gpio_map.h"
#include "number_text.h"
#include "printable_text.h"
#include "uuid_text.h"
#include "valid_utf8.h"

namespace {
// Keys in the order the man page lists them.
using Json = nlohmann::ordered_json;

constexpr size_t PinsPerRow = 7;

// A string from the image as a JSON string, which must be valid UTF-8.
Json JsonText(const std::string& bytes) { return ValidUtf8(bytes); }

// The vendor record counts as present only when its type is atVendor; otherwise the text leaves
// the section out and the JSON gives null.
bool HasVendor(const TDecodedImage& d) { return d.atoms.vendor.type == atVendor; }

// "Caption :" lines, the values lined up.
std::string Field(const std::string& caption, const std::string& value) {
  std::string line = caption + " :";
  // Values start at column 25, or one space after a caption too long for that: "Vendor :" has 8
  // characters and gets 17 blanks, while a 30-character line grows to 31.
  line.resize(std::max<size_t>(line.size() + 1, 25), ' ');
  return line + value + "\n";
}

// The GPIO page's row labels, without their colon.
constexpr const char* PinRowCaptions[] = {"GPIO   0 -   6", "GPIO   7 - 13", "GPIO 14 - 20", "GPIO 21 - 27"};
// The captions must cover every pin, 4 rows of 7 making 28, since the row loop in DecodeReportText
// indexes gpio.pins by row and PinsPerRow.
static_assert(std::size(PinRowCaptions) * PinsPerRow == GpioPinCount);

std::string AtomTable(const TDecodedImage& d) {
  std::vector<std::array<std::string, 6>> rows = {{"#", "Type", "Offset", "Length", "CRC", "Check"}};
  for (const TAtomRow& r : AtomRows(d)) rows.push_back({r.index, r.type, r.offset, r.length, r.crc, r.check});
  // Each width starts at 0 and is raised to the widest cell of its column, the heading row
  // included, so a column is never narrower than its title.
  std::array<size_t, 6> widths{};
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      std::string cell = row[c];
      // Two blanks part the columns: a widest cell of 6 pads the column to 8. The last cell is
      // left as it is, so padding does not trail at the end of a line.
      if (c + 1 < row.size()) cell.resize(widths[c] + 2, ' ');
      line += cell;
    }
    text += line + "\n";
  }
  return text;
}

// The words given here and by the next three functions go into the JSON, so changing one changes
// what a script has to match. The enumerator that only breaks shares the return after the switch,
// which gives a result on every path.
const char* HeaderStateName(THeaderState state) {
  switch (state) {
    case THeaderState::HatImage: return "hat";
    case THeaderState::BlankFF: return "blank-ff";
    case THeaderState::BlankZero: return "blank-00";
    case THeaderState::NoHeader: break;
  }
  return "no-header";
}

const char* CheckName(TCrcCheck check) {
  switch (check) {
    case TCrcCheck::Arc: return "arc";
    case TCrcCheck::Classic: return "classic";
    case TCrcCheck::Bad: break;
  }
  return "bad";
}

const char* BasisName(TLayoutBasis basis) {
  switch (basis) {
    case TLayoutBasis::Majority: return "majority";
    case TLayoutBasis::Version: return "version";
    case TLayoutBasis::Fallback: break;
  }
  return "fallback";
}

const char* ProblemName(TProblemKind kind) {
  switch (kind) {
    case TProblemKind::UnknownVersion: return "unknown-version";
    case TProblemKind::CountNotIndex: return "count-not-index";
    case TProblemKind::CrcMismatch: return "crc-mismatch";
    case TProblemKind::EmptyCustom: return "empty-custom";
    case TProblemKind::Bank1NotLast: return "bank1-not-last";
    case TProblemKind::GpioInHatPlus: return "gpio-in-hat-plus";
    case TProblemKind::VendorNotFirst: return "vendor-not-first";
    case TProblemKind::NoVendor: return "no-vendor";
    case TProblemKind::VendorPastDlen: return "vendor-past-dlen";
    case TProblemKind::GpioWrongLength: return "gpio-wrong-length";
    case TProblemKind::PowerWrongLength: return "power-wrong-length";
    case TProblemKind::PowerInHat: return "power-in-hat";
    case TProblemKind::PowerNotLast: return "power-not-last";
    case TProblemKind::OverlayInHatPlus: return "overlay-in-hat-plus";
    case TProblemKind::BadOverlayName: return "bad-overlay-name";
    case TProblemKind::SecondDeviceTree: return "second-device-tree";
    case TProblemKind::EmptyDeviceTree: return "empty-device-tree";
    case TProblemKind::OutOfOrder: return "out-of-order";
    case TProblemKind::UnknownType: return "unknown-type";
    case TProblemKind::InvalidType: return "invalid-type";
    case TProblemKind::EeplenNotEnd: return "eeplen-not-end";
    case TProblemKind::LargerThanChip: return "larger-than-chip";
    case TProblemKind::Truncated: break;
  }
  return "truncated";
}
std::string HexData(const TEpromBuffer& image, const TAtomEntry& e) {
  return HexDigitsText(image.data() + e.dataOffset, e.dataBytes);
}

// first is the GPIO number of pins[0], so pins[i] is reported as GPIO first + i. The length comes
// from the array's type, which lets both banks share this function.
template <size_t N>
Json GpioPins(const std::array<uint8_t, N>& pins, int first) {
  Json named = Json::array();
  for (size_t i = 0; i < N; ++i) {
    const TGpioPin pin = GpioPinOf(pins[i]);
    // Each inner pair begins with a string, which is what makes the JSON library build an object
    // from the braces. The raw byte is given for every pin; function and pull are null when the
    // pin is unused.
    named.push_back({
        {"gpio", first + static_cast<int>(i)},
        {"byte", pins[i]},
        {"used", pin.used},
        {"function", pin.used ? Json(GpioFunctionName(pin.function)) : Json()},
        {"pull", pin.used ? Json(GpioPullName(pin.pull)) : Json()},
    });
  }
  return named;
}

// The bank's byte 0 by name, after the fields already in object.
void AddBankControl(Json& object, uint8_t byte) {
  const TGpioBankControl c = GpioBankControlOf(byte);
  object["drive"] = c.drive;
  object["slew"] = c.slew;
  object["hysteresis"] = c.hysteresis;
}

// Under "Problems:": what the Pi trips over, and what else ends decode with status 1.
std::vector<std::string> ReportedProblems(const TDecodedImage& d, TBytesOf of, const std::string& failure) {
  if (d.headerState != THeaderState::HatImage) return {HeaderStateText(d, of)};
  if (d.problems.empty() && !failure.empty()) {
    std::string line = failure;
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    return {line};
  }
  return ProblemLines(d);
}
}  // namespace

std::string DecodeReportText(const TDecodedImage& d, TBytesOf of, const std::string& failure) {
  std::string text;
  if (d.headerState != THeaderState::HatImage) {
    text += HeaderStateText(d, of) + "\n";
  } else {
    const TheHeader& header = d.atoms.header;
    text += Field("Signature", PrintableText(SignatureText(d.atoms.header)));
    text += Field("Version", std::to_string(header.version));
    text += Field("Number of atoms", std::to_string(header.numatoms));
    text += Field("Total length (bytes)", std::to_string(header.eeplen));
    text += LayoutLine(d) + "\n\n" + AtomTable(d);
  }
  if (HasVendor(d)) {
    const TheaVendor& vendor = d.atoms.vendor;
    text += "\n";
    text += Field("UUID", UuidTextFor(vendor.uuid, d.layout));
    text += Field("Product ID", std::to_string(vendor.pid) + " (" + HexWordText(vendor.pid) + ")");
    text += Field("Product version", std::to_string(vendor.pver) + " (" + HexWordText(vendor.pver) + ")");
    text += Field("Vendor", PrintableText(vendor.vstr));
    text += Field("Product", PrintableText(vendor.pstr));
  }
  if (d.hasGpioMap) {
    const TheaGPIO& gpio = d.atoms.gpio;
    text += "\n";
    text += Field("Bank drive", HexByteText(gpio.bank_drive));
    text += Field("Power", HexByteText(gpio.power));
    for (size_t row = 0; row < std::size(PinRowCaptions); ++row) {
      std::string pins;
      for (size_t k = row * PinsPerRow; k < (row + 1) * PinsPerRow; ++k) pins += (pins.empty() ? "" : " ") + HexByteText(gpio.pins[k]);
      text += Field(PinRowCaptions[row], pins);
    }
  }
  const std::vector<std::string> fields = AtomFieldLines(d);
  if (!fields.empty()) text += "\n";
  for (const std::string& line : fields) text += PrintableText(line) + "\n";
  for (size_t i = 0; i < d.atoms.customs.size(); ++i) text += CustomAtomLine(i, d.atoms.customs[i].data) + "\n";
  if (!d.notes.empty()) {
    text += "\nNotes:\n";
    for (const std::string& note : d.notes) text += "  " + note + "\n";
  }
  text += "\nProblems:\n";
  for (const std::string& line : ReportedProblems(d, of, failure)) text += "  " + line + "\n";
  return text;
}

std::string DecodeReportJson(const TDecodedImage& d, const TEpromBuffer& image, TBytesOf of,
                             const std::string& failure) {
  const bool hat = d.headerState == THeaderState::HatImage;
  const TheHeader& header = d.atoms.header;
  const Json none;
  Json atoms = Json::array();
  for (const TAtomEntry& e : d.entries)
    atoms.push_back({
        {"index", e.index},
        {"type", e.type},
        {"type_text", JsonText(AtomTypeText(e.type))},
        {"count", e.count},
        {"offset", e.offset},
        {"length", e.dlen},
        {"crc", e.storedCrc},
        {"check", CheckName(e.check)},
        {"check_text", JsonText(CrcCheckText(e))},
        {"data", HexData(image, e)},
    });
  Json vendor;
  if (HasVendor(d)) {
    const TheaVendor& v = d.atoms.vendor;
    vendor = {
        {"uuid", JsonText(UuidTextFor(v.uuid, d.layout))},
        {"product_id", v.pid},
        {"product_version", v.pver},
        {"vendor", JsonText(v.vstr)},
        {"product", JsonText(v.pstr)},
    };
  }
  Json gpio;
  if (d.hasGpioMap) {
    gpio = {
        {"bank_drive", d.atoms.gpio.bank_drive},
        {"power", d.atoms.gpio.power},
        {"pins", d.atoms.gpio.pins},
    };
    AddBankControl(gpio, d.atoms.gpio.bank_drive);
    gpio["back_power"] = d.atoms.gpio.power;
    gpio["gpios"] = GpioPins(d.atoms.gpio.pins, 0);
  }
  Json bank1;
  if (d.hasGpioBank1) {
    bank1 = {{"bank_drive", d.atoms.gpioBank1.bank_drive}};
    AddBankControl(bank1, d.atoms.gpioBank1.bank_drive);
    bank1["gpios"] = GpioPins(d.atoms.gpioBank1.pins, GpioBank1FirstPin);
  }
  Json power;
  if (d.hasPower) power = {{"current_supply_ma", d.atoms.power.current_ma}};
  Json dtName;
  if (d.atoms.dt.type == atDeviceTree && !IsCompiledOverlay(d.atoms.dt.data))
    dtName = JsonText(OverlayName(d.atoms.dt.data));
  Json customs = Json::array();
  for (size_t i = 0; i < d.atoms.customs.size(); ++i) {
    const std::vector<uint8_t>& data = d.atoms.customs[i].data;
    const TCustomAtomContent content = CustomAtomContent(data);
    customs.push_back({
        {"number", i},
        {"length", data.size()},
        {"text", content.text ? Json(*content.text) : none},
        {"hex", content.hex},
    });
  }
  Json notes = Json::array();
  for (const std::string& note : d.notes) notes.push_back(JsonText(note));
  Json problems = Json::array();
  for (const TImageProblem& p : d.problems)
    problems.push_back({
        {"kind", ProblemName(p.kind)},
        {"atom", p.atom < 0 ? none : Json(p.atom)},
        {"text", JsonText(p.text)},
    });
  const Json report = {
      {"header",
       {
           {"state", HeaderStateName(d.headerState)},
           {"text", JsonText(HeaderStateText(d, of))},
           {"signature", hat ? JsonText(SignatureText(d.atoms.header)) : none},
           {"version", hat ? Json(header.version) : none},
           {"atoms", hat ? Json(header.numatoms) : none},
           {"length", hat ? Json(header.eeplen) : none},
       }},
      {"layout",
       {
           {"name", JsonText(LayoutText(LayoutOf(d)))},
           {"basis", BasisName(d.layoutBasis)},
           {"text", JsonText(LayoutLine(d))},
       }},
      {"atoms", atoms},
      {"vendor", vendor},
      {"gpio", gpio},
      {"gpio_bank1", bank1},
      {"power", power},
      {"dt_name", dtName},
      {"customs", customs},
      {"notes", notes},
      {"problems", problems},
      {"failure", failure.empty() ? none : JsonText(failure)},
  };
  return report.dump(2) + "\n";
}

std::string DecodeFailureJson(const std::string& failure) {
  const Json none;
  const Json report = {
      {"header", none},     {"layout", none},     {"atoms", Json::array()}, {"vendor", none},
      {"gpio", none},       {"gpio_bank1", none}, {"power", none},          {"dt_name", none},
      {"customs", Json::array()}, {"notes", Json::array()}, {"problems", Json::array()}, {"failure", JsonText(failure)},
  };
  return report.dump(2) + "\n";
}
