#include "hex_text.h"

#include "hex_record.h"

namespace {
constexpr size_t RecordBytes = 16;

// The next line of text from at, which moves past its LF, CR or CR LF.
std::string_view NextLine(std::string_view text, size_t& at) {
  const size_t start = at;
  size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  at = end;
  if (at < text.size()) at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
  return text.substr(start, end - start);
}
}  // namespace

std::string HexFileText(const TEpromBuffer& image) {
  std::string text;
  for (size_t a = 0; a + RecordBytes <= image.size(); a += RecordBytes)
    text += HexDataRecord(static_cast<uint16_t>(a), image.data() + a, RecordBytes) + "\n";
  return text + HexEndRecord + "\n\n";
}

void DecodeHexText(std::string_view text, TEpromBuffer& image) {
  uint32_t offset = 0;  // from the last type 02 or 04 record
  size_t at = 0;
  for (size_t number = 1; at < text.size(); ++number) {
    const std::string_view line = NextLine(text, at);
    if (line.empty() || line.front() != ':') continue;
    THexRecord record;
    try {
      record = ParseHexRecord(line);
    } catch (const THexSyntaxError& error) {
      throw THexLineError(number, error.what());
    }
    switch (record.type) {
      case hrEndOfFile:
        return;
      case hrData:
        for (size_t j = 0; j < record.data.size(); ++j) {
          // The 16-bit address wraps inside the record; the offset is added after.
          const uint32_t target = offset + ((record.address + j) & 0xFFFF);
          if (target < image.size()) image[target] = record.data[j];
        }
        break;
      case hrExtendedSegmentAddress:
      case hrExtendedLinearAddress: {
        if (record.data.size() != 2)
          throw THexLineError(number, "an address record (type 0" + std::to_string(record.type) +
                                          ") needs a byte count of 2, not " + std::to_string(record.data.size()));
        const uint32_t base = static_cast<uint32_t>(record.data[0]) << 8 | record.data[1];
        offset = record.type == hrExtendedSegmentAddress ? base << 4 : base << 16;
        break;
      }
      default:
        break;  // start addresses and the like mean nothing to an EEPROM image
    }
  }
}
