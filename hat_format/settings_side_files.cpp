/*
 * Writes and recognises the comment that names a DT file, both from the same Lead and Tail so that
 * they cannot drift apart, and judges whether a name stays in the text's folder.
 */
#include "settings_side_files.h"

namespace {
constexpr const char* Lead = "# The device tree is the compiled overlay in ";
constexpr const char* Tail = ": give it beside this text as the DT file";
}  // namespace

std::string DtFileComment(const std::string& fileName) { return Lead + fileName + Tail + "\n"; }

std::optional<std::string> DtFileCommentName(std::string_view line) {
  const std::string_view lead = Lead, tail = Tail;
  // The length test keeps Lead and Tail from overlapping and refuses an empty name.
  if (line.size() <= lead.size() + tail.size() || line.substr(0, lead.size()) != lead ||
      line.substr(line.size() - tail.size()) != tail)
    return std::nullopt;
  return std::string(line.substr(lead.size(), line.size() - lead.size() - tail.size()));
}

std::string SideFileNameProblem(const std::string& name) {
  if (name.find('/') != std::string::npos) return "holds a \"/\": a side file lies in the text's own folder";
  if (name == "." || name == "..") return "is a folder";
  if (name.find('\0') != std::string::npos) return "holds a NUL byte";
  return "";
}
