// Which form an image file takes, told by its name.
#pragma once

#include <string>

enum TImageFileFormat { ifIntelHex, ifRaw };

// ifRaw when the name ends in ".eep" or ".bin" (either case), else ifIntelHex.
TImageFileFormat ImageFileFormatOf(const std::string& path);

// The raw extensions as a hint names them: ".eep or .bin".
std::string RawExtensionsText();
