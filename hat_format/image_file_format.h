// Which form an image file takes: the one rule for reading and writing, by the
// name's extension and, for a name that does not tell, by the content.
#pragma once

#include <string>
#include <string_view>

enum TImageFileFormat { ifIntelHex, ifRaw };

// A UTF-8 byte-order mark, which an editor may put before a HEX file's first record.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Reading: ".hex", ".ihex", ".ihx" are Intel HEX and ".eep", ".bin" raw (either
// case); any other name is Intel HEX when the first character that is not a
// UTF-8 byte-order mark or a blank is ':', raw otherwise.
TImageFileFormat ReadFormatOf(const std::string& path, std::string_view content);
// Writing: the same extensions; any other name is written as Intel HEX.
TImageFileFormat WriteFormatOf(const std::string& path);

// The raw extensions as a hint names them: ".eep or .bin".
std::string RawExtensionsText();
