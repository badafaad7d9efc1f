// The users and groups of a system as its passwd and group files name them,
// read under a root rather than through the name service, so that a check over
// a fake tree sees that tree's users.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "system_root.h"

class TUserAccounts {
 public:
  // /etc/passwd and /etc/group under root; missing files leave no names.
  explicit TUserAccounts(const TSystemRoot& root);

  // The name of a user or group, or its number as text when the files lack it.
  std::string UserName(uid_t user) const;
  std::string GroupName(gid_t group) const;
  std::optional<gid_t> GroupId(const std::string& name) const;
  // The user's primary group and every group that lists the user as a member.
  std::vector<gid_t> GroupsOf(uid_t user) const;

 private:
  struct TEntry {
    std::string name;
    unsigned id = 0;
    unsigned primaryGroup = 0;         // passwd only
    std::vector<std::string> members;  // group only
  };
  std::vector<TEntry> FUsers, FGroups;
};
