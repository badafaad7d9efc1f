// Whether a process a test started (or its command left behind) is gone.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

// Gone, or only its zombie is left for init to reap.
inline bool ProcessGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}
