#include <gtest/gtest.h>

#include "image_file_format.h"

TEST(ImageFileFormat, RawByExtensionInEitherCaseHexOtherwise) {
  struct TCase {
    const char* path;
    TImageFileFormat format;
  } cases[] = {
      {"board.eep", ifRaw},         {"/home/me/Board.EEP", ifRaw}, {"dump.Bin", ifRaw},
      {"board.hex.bin", ifRaw},     {"board.hex", ifIntelHex},     {"board.eep.hex", ifIntelHex},
      {"board", ifIntelHex},        {"board.eeprom", ifIntelHex},  {"board.", ifIntelHex},
      {".eep", ifIntelHex},         {"dir.eep/board", ifIntelHex}, {"dir.eep/.bin", ifIntelHex},
      {"", ifIntelHex},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.format, ImageFileFormatOf(c.path)) << c.path;
}
