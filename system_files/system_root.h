// The folder the system's own files are read under: "/" on a running system,
// a fake tree in tests and for the checks that take --root.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// Whose a file is and what its mode lets them do.
struct TFileOwner {
  uid_t user = 0;
  gid_t group = 0;
  mode_t mode = 0;  // the permission bits
};

struct TSystemRoot {
  std::string folder = "/";

  // A path as the system names it ("/sys/module/i2c_dev"), under the folder.
  std::string Path(const std::string& absolute) const;
  // The text of the file at absolute, or nothing when it cannot be read (missing,
  // no permission, not a regular file): the system's own small files, a
  // missing one being a finding rather than a failure.
  std::optional<std::string> Read(const std::string& absolute) const;
  bool Exists(const std::string& absolute) const;
  // The owner, group and permissions of the file there (links followed), or nothing.
  std::optional<TFileOwner> Owner(const std::string& absolute) const;
};
