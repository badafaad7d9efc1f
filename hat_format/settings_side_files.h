// How a settings text names the DT file it needs beside it: one comment line,
// written with the text and read back when the text is built again.
#pragma once

#include <optional>
#include <string>

// "# The device tree is the compiled overlay in NAME: ...", with its line end.
std::string DtFileComment(const std::string& fileName);
// The file name the first such comment gives, if the text has one.
std::optional<std::string> NamedDtFile(const std::string& text);
