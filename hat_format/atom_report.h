// The decoded image in words: the Atoms page's table and lines, and the command line's report.
#pragma once

#include <string>
#include <vector>

#include "atom_decoder.h"

// One row of the atom table.
struct TAtomRow {
  std::string index;   // "#": "0"
  std::string type;    // "0x0003 device tree"
  std::string offset;  // of the atom header: "0x000C"
  std::string length;  // dlen: "33"
  std::string crc;     // stored: "0x1234"
  std::string check;   // "ARC", "CCITT-FALSE" or "bad (0x1234)"
};

// The header's signature bytes up to the first zero byte: "R-Pi" in a HAT image.
std::string SignatureText(const TheHeader& header);
std::string AtomTypeText(uint16_t type);
std::string CrcCheckText(const TAtomEntry& entry);
std::vector<TAtomRow> AtomRows(const TDecodedImage& decoded);

// What the atoms hold by name, one a line: the power supply ("Power supply:
// 3,000 mA"), the overlay's name, each GPIO bank's controls and its pins that
// are not all zero ("GPIO 4: OUTPUT, UP").
std::vector<std::string> AtomFieldLines(const TDecodedImage& decoded);

// The problems, one a line, or the single line "No problems found".
std::vector<std::string> ProblemLines(const TDecodedImage& decoded);
// Which layout the image is in and how that was found.
std::string LayoutLine(const TDecodedImage& decoded);
// What the words call the bytes decoded: the chip they were read from, or an
// image (a file, one about to be flashed).
enum class TBytesOf { Chip, Image };
// What bytes without a HAT header hold, in words; empty for a HAT image.
std::string HeaderStateText(const TDecodedImage& decoded, TBytesOf of);
