/*
 * Maps absolute system paths under a chosen folder, then reads, probes or stats the result.
 */
#include "system_root.h"

#include <sys/stat.h>

#include "text_files.h"

std::string TSystemRoot::Path(const std::string& absolute) const {
  if (folder.empty() || folder == "/") return absolute;
  // One trailing slash goes, since absolute brings its own: "/tmp/t/" and "/etc/group" give
  // "/tmp/t/etc/group".
  return (folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder) + absolute;
}

std::optional<std::string> TSystemRoot::Read(const std::string& absolute) const {
  try {
    return ReadFileText(Path(absolute));
  } catch (const TFailed&) {
    return std::nullopt;
  }
}

bool TSystemRoot::Exists(const std::string& absolute) const {
  struct stat info;
  // lstat looks at a link itself, so a dangling one exists here.
  return lstat(Path(absolute).c_str(), &info) == 0;
}

std::optional<TFileOwner> TSystemRoot::Owner(const std::string& absolute) const {
  struct stat info;
  if (stat(Path(absolute).c_str(), &info) != 0) return std::nullopt;
  return TFileOwner{info.st_uid, info.st_gid, static_cast<mode_t>(info.st_mode & 07777)};
}
