/*
 * Writes an image as 16-byte HEX records and reads HEX text back into an image. Decoding takes the
 * text line by line, parses each record and combines its 16-bit address with the offset set by the
 * latest address record. Bytes inside the image are stored, those beyond it are counted as
 * dropped. A tally gathers what was seen on the way and becomes the outcome with its warnings once
 * reading stops, while a bad record ends the decode with an exception that names its line.
 */
#include "hex_text.h"

#include <algorithm>

#include "dropped_data.h"
#include "hex_record.h"
#include "image_file_format.h"
#include "number_text.h"

namespace {
constexpr size_t RecordBytes = 16;

// The next line of text from at, which moves past its LF, CR or CR LF.
std::string_view NextLine(std::string_view text, size_t& at) {
  // CR LF counts as one line end, otherwise line numbers would run ahead: in "a\r\nb" the first
  // call returns "a" and leaves at on 3. For a lone CR as the last character compare sees just
  // that one, and at moves by 1.
  const size_t start = at;
  size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  at = end;
  if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  return text.substr(start, end - start);
}

// What a decode saw besides the bytes it stored, for its warnings.
struct TDecodeTally {
  size_t dataBytes = 0;  // data bytes named, stored or not
  size_t droppedBytes = 0;
  // One past the highest address named, dropped bytes included.
  size_t dataEnd = 0;
  bool ended = false;    // an end record reached
  // Starts above lastDropped, so firstDropped <= lastDropped holds only once a byte was dropped.
  uint32_t firstDropped = UINT32_MAX;
  uint32_t lastDropped = 0;
  size_t skippedLines = 0;  // neither empty nor a record
  size_t firstSkipped = 0;

  TDecodeOutcome Outcome(size_t imageBytes) const { return {Warnings(imageBytes), dataBytes, droppedBytes, dataEnd}; }

  std::vector<std::string> Warnings(size_t imageBytes) const {
    // Without data this is the sole warning; skipped lines or a missing end record would add
    // nothing to it.
    if (dataBytes == 0)
      return {"The file holds no Intel HEX data record: nothing was loaded. A raw image opens as one when its "
              "name ends in " +
              RawExtensionsText() + "."};
    std::vector<std::string> warnings;
    if (firstDropped <= lastDropped) warnings.push_back(DroppedDataWarning(firstDropped, lastDropped, imageBytes));
    if (skippedLines == 1)
      warnings.push_back("Line " + std::to_string(firstSkipped) + " does not start with ':' and was skipped.");
    if (skippedLines > 1)
      warnings.push_back(std::to_string(skippedLines) + " lines do not start with ':' and were skipped, the first " +
                         "of them line " + std::to_string(firstSkipped) + ".");
    if (!ended)
      warnings.push_back(std::string("The file has no end-of-file record (") + HexEndRecord +
                         "): it may be cut short.");
    return warnings;
  }
};
}  // namespace

std::string HexFileText(const TEpromBuffer& image) {
  std::string text;
  for (size_t a = 0; a + RecordBytes <= image.size(); a += RecordBytes) {
    // A 24CM01's upper 64 KiB, past what a data record's address reaches.
    if (a > 0 && a % 0x10000 == 0) text += HexExtendedLinearRecord(static_cast<uint16_t>(a >> 16)) + "\n";
    // The cast keeps the low 16 bits: address 0x10010 is written as 0010, after an extended record
    // with upper 0001. The first 64 KiB need no such record, as a reader starts at offset 0.
    text += HexDataRecord(static_cast<uint16_t>(a), image.data() + a, RecordBytes) + "\n";
  }
  return text + HexEndRecord + "\n\n";
}

TDecodeOutcome DecodeHexText(std::string_view text, TEpromBuffer& image) {
  TDecodeTally tally;
  // Tells bytes set by a record from what image held on entry, which may be overwritten freely.
  std::vector<bool> stored(image.size());  // overlapping records must agree
  uint32_t offset = 0;  // from the last type 02 or 04 record
  size_t at = text.compare(0, Utf8ByteOrderMark.size(), Utf8ByteOrderMark) == 0 ? Utf8ByteOrderMark.size() : 0;
  // number goes up for empty and skipped lines too, so errors name the line an editor shows.
  for (size_t number = 1; at < text.size() && !tally.ended; ++number) {
    const std::string_view line = NextLine(text, at);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    if (line[start] != ':') {
      if (tally.skippedLines++ == 0) tally.firstSkipped = number;
      continue;
    }
    THexRecord record;
    try {
      // The parser knows columns but not lines, so its error is thrown again with the line number.
      record = ParseHexRecord(line);
    } catch (const THexSyntaxError& error) {
      throw THexLineError(number, error.what());
    }
    switch (record.type) {
      case hrEndOfFile:
        tally.ended = true;
        break;
      case hrData: {
        tally.dataBytes += record.data.size();
        // Never wrapped at 0xFFFF: a tail past it belongs at 0x10000, beyond every chip.
        const uint64_t first = uint64_t{offset} + record.address;
        // Testing the last byte keeps the cast to 32 bits below exact: one byte at 0xFFFFFFFF
        // passes, two bytes from there do not. An empty record has no last byte, hence the first
        // test.
        if (!record.data.empty() && first + record.data.size() - 1 > UINT32_MAX)
          throw THexLineError(number, "the record reaches beyond 0xFFFFFFFF, the last address Intel HEX has");
        if (!record.data.empty()) tally.dataEnd = std::max<size_t>(tally.dataEnd, first + record.data.size());
        for (size_t j = 0; j < record.data.size(); ++j) {
          const uint32_t target = static_cast<uint32_t>(first + j);
          if (target >= image.size()) {
            ++tally.droppedBytes;
            tally.firstDropped = std::min(tally.firstDropped, target);
            tally.lastDropped = std::max(tally.lastDropped, target);
          } else if (stored[target] && image[target] != record.data[j]) {
            throw THexLineError(number, "the record gives " + AddressText(target) + " the value " +
                                            HexByteText(record.data[j]) + ", an earlier record " +
                                            HexByteText(image[target]));
          } else {
            image[target] = record.data[j];
            stored[target] = true;
          }
        }
        break;
      }
      case hrExtendedSegmentAddress:
      case hrExtendedLinearAddress: {
        if (record.data.size() != 2)
          throw THexLineError(number, "an address record (type 0" + std::to_string(record.type) +
                                          ") needs a byte count of 2, not " + std::to_string(record.data.size()));
        const uint32_t base = static_cast<uint32_t>(record.data[0]) << 8 | record.data[1];
        // Replaces the former offset, it does not add to it. Type 02 counts in 16-byte steps and
        // type 04 in 64 KiB, so base 0x1000 in the first and 0x0001 in the second both give
        // 0x10000.
        offset = record.type == hrExtendedSegmentAddress ? base << 4 : base << 16;
        break;
      }
      case hrStartSegmentAddress:
      case hrStartLinearAddress:
        break;  // a start address means nothing to an EEPROM image
      default:
        throw THexLineError(number, "record type " + HexByteText(record.type).substr(2) +
                                        " is none of the Intel HEX types 00\u201305");
    }
  }
  return tally.Outcome(image.size());
}
