#include "atom_report.h"

#include <algorithm>
#include <cstdio>

#include "number_text.h"

namespace {
const char* TypeName(uint16_t type) {
  switch (type) {
    case atVendor: return "vendor info";
    case atGPIO: return "GPIO map";
    case atDeviceTree: return "device tree";
    case atCustom: return "custom data";
    case atGPIOBank1: return "GPIO map bank 1";
    case atInvalid:
    case atInvalidHigh: return "invalid";
    default: return "unknown";
  }
}

std::string LayoutCrcText(const TDecodedImage& decoded) {
  return LayoutText(LayoutOf(decoded)) +
         (decoded.layout == TLayoutFamily::Platform ? " (CRC-16/ARC)" : " (CRC-16/CCITT-FALSE)");
}

std::string SpacedHex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", b);
    text += digits;
  }
  return text;
}
}  // namespace

std::string AtomTypeText(uint16_t type) { return HexWordText(type) + " " + TypeName(type); }

std::string CrcCheckText(const TAtomEntry& entry) {
  switch (entry.check) {
    case TCrcCheck::Arc: return "ARC";
    case TCrcCheck::Classic: return "CCITT-FALSE";
    case TCrcCheck::Bad: break;
  }
  return "bad (" + HexWordText(entry.layoutCrc) + ")";
}

std::string SignatureText(const TheHeader& header) {
  const auto& signature = header.signature;
  return std::string(signature.begin(), std::find(signature.begin(), signature.end(), '\0'));
}

std::vector<TAtomRow> AtomRows(const TDecodedImage& decoded) {
  std::vector<TAtomRow> rows;
  for (const TAtomEntry& e : decoded.entries)
    rows.push_back({std::to_string(e.index), AtomTypeText(e.type), AddressText(e.offset), std::to_string(e.dlen),
                    HexWordText(e.storedCrc), CrcCheckText(e)});
  return rows;
}

std::vector<std::string> ProblemLines(const TDecodedImage& decoded) {
  if (decoded.problems.empty()) return {"No problems found"};
  std::vector<std::string> lines;
  for (const TImageProblem& problem : decoded.problems) lines.push_back(problem.text);
  return lines;
}

std::string LayoutLine(const TDecodedImage& decoded) {
  const std::string layout = LayoutCrcText(decoded);
  switch (decoded.layoutBasis) {
    case TLayoutBasis::Majority:
      return layout + ", from the CRCs of " + std::to_string(std::max(decoded.arcMatches, decoded.classicMatches)) +
             " of " + std::to_string(decoded.entries.size()) + " atoms";
    case TLayoutBasis::Version:
      return layout + ", from header version " + std::to_string(decoded.atoms.header.version) +
             ": as many atoms match either CRC";
    case TLayoutBasis::Fallback: break;
  }
  return layout + ", the chosen one: " +
         (decoded.entries.empty() ? "no atoms to tell" : "no atom's CRC matches either");
}

std::string HeaderStateText(const TDecodedImage& decoded) {
  switch (decoded.headerState) {
    case THeaderState::HatImage: return "";
    case THeaderState::BlankFF: return "The chip is blank (all 0xFF)";
    case THeaderState::BlankZero: return "The chip is blank (all 0x00)";
    case THeaderState::NoHeader: break;
  }
  if (decoded.firstBytes.empty()) return "No HAT header: the image is empty";
  return "No HAT header: the first bytes are " + SpacedHex(decoded.firstBytes);
}
