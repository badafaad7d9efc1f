// How a settings text names the DT file it needs beside it: one comment line,
// written with the text and read back when the text is built again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "# The device tree is the compiled overlay in NAME: ...", with its line end.
std::string DtFileComment(const std::string& fileName);

struct TNamedFile {
  std::string name;
  int line = 0;  // of the comment, counted from 1
};
// The file line names when it is such a comment, its line end taken off. The
// settings reader asks this of comment lines only, never of a text block's
// data, so that the same words held as data read no file.
std::optional<std::string> DtFileCommentName(std::string_view line);

// Empty, or why name is no plain file name in the text's own folder: a side
// file is never looked for elsewhere, so that a text cannot read any file.
std::string SideFileNameProblem(const std::string& name);
