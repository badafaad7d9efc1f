// Lines as one text, a line feed between them.
#pragma once

#include <string>
#include <vector>

inline std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}
