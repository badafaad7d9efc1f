// The one file-type rule: the extension, and for other names the content when reading.
#include <gtest/gtest.h>

#include "image_file_format.h"

TEST(ImageFileFormat, TheExtensionDecidesInEitherCase) {
  struct TCase {
    const char* path;
    TImageFileFormat format;
  } cases[] = {
      {"board.eep", ifRaw},       {"/home/me/Board.EEP", ifRaw},  {"dump.Bin", ifRaw},
      {"board.hex.bin", ifRaw},   {"board.hex", ifIntelHex},      {"board.eep.hex", ifIntelHex},
      {"board.IHEX", ifIntelHex}, {"board.ihx", ifIntelHex},
  };
  // Content that would say the other form: the extension wins.
  for (const TCase& c : cases) {
    EXPECT_EQ(c.format, ReadFormatOf(c.path, c.format == ifRaw ? ":00000001FF" : "R-Pi")) << c.path;
    EXPECT_EQ(c.format, WriteFormatOf(c.path)) << c.path;
  }
}

TEST(ImageFileFormat, OtherNamesAreReadByContentAndWrittenAsHex) {
  struct TCase {
    const char* path;
    const char* content;
    TImageFileFormat read;
  } cases[] = {
      {"board.txt", ":10000000", ifIntelHex},
      {"board", "\xEF\xBB\xBF \t\r\n:10000000", ifIntelHex},  // a byte-order mark and blanks first
      {"board.", "R-Pi", ifRaw},
      {".eep", "x:", ifRaw},  // a hidden file, no extension
      {"dir.eep/board", "", ifRaw},
      {"-", "  \n", ifRaw},
      {"dir.hex/.bin", ":", ifIntelHex},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.read, ReadFormatOf(c.path, c.content)) << c.path;
    EXPECT_EQ(ifIntelHex, WriteFormatOf(c.path)) << c.path;
  }
}
