#include "settings_side_files.h"

namespace {
constexpr const char* Lead = "# The device tree is the compiled overlay in ";
constexpr const char* Tail = ": give it beside this text as the DT file";
}  // namespace

std::string DtFileComment(const std::string& fileName) { return Lead + fileName + Tail + "\n"; }

std::optional<TNamedFile> NamedDtFile(const std::string& text) {
  const std::string lead = Lead, tail = Tail;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    ++number;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > lead.size() + tail.size() && line.compare(0, lead.size(), lead) == 0 &&
        line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      return TNamedFile{line.substr(lead.size(), line.size() - lead.size() - tail.size()), number};
    start = end + 1;
  }
  return std::nullopt;
}

std::string SideFileNameProblem(const std::string& name) {
  if (name.find('/') != std::string::npos) return "holds a \"/\": a side file lies in the text's own folder";
  if (name == "." || name == "..") return "is a folder";
  if (name.find('\0') != std::string::npos) return "holds a NUL byte";
  return "";
}
