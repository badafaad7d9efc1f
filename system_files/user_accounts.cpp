/*
 * Parses the passwd and group files once, in the constructor, into two lists kept in file order;
 * the lookups then scan those lists and read no file again. Where a name or number occurs twice,
 * the single-answer lookups give the first entry. Group files list members by name, so GroupsOf
 * turns the user's number into a name before it searches them.
 */
#include "user_accounts.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {
std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  // getline yields nothing after a final separator: "a:x:5:" would give three fields, and gets its
  // empty fourth here.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

std::vector<std::string> Lines(const std::optional<std::string>& text) {
  std::vector<std::string> lines;
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

unsigned Number(const std::string& text) { return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 10)); }
}  // namespace

TUserAccounts::TUserAccounts(const TSystemRoot& root) {
  // name:password:uid:gid:gecos:home:shell
  for (const std::string& line : Lines(root.Read("/etc/passwd"))) {
    const std::vector<std::string> f = Fields(line, ':');
    if (f.size() >= 4) FUsers.push_back({f[0], Number(f[2]), Number(f[3]), {}});
  }
  // name:password:gid:member,member
  for (const std::string& line : Lines(root.Read("/etc/group"))) {
    const std::vector<std::string> f = Fields(line, ':');
    // The 0 fills primaryGroup, which is read from FUsers alone. A line that stops after the gid
    // gets no members.
    if (f.size() >= 3) FGroups.push_back({f[0], Number(f[2]), 0, f.size() > 3 ? Fields(f[3], ',') : std::vector<std::string>{}});
  }
}

std::string TUserAccounts::UserName(uid_t user) const {
  for (const TEntry& entry : FUsers)
    if (entry.id == user) return entry.name;
  return std::to_string(user);
}

std::string TUserAccounts::GroupName(gid_t group) const {
  for (const TEntry& entry : FGroups)
    if (entry.id == group) return entry.name;
  return std::to_string(group);
}

std::optional<gid_t> TUserAccounts::GroupId(const std::string& name) const {
  for (const TEntry& entry : FGroups)
    if (entry.name == name) return entry.id;
  return std::nullopt;
}

std::vector<gid_t> TUserAccounts::GroupsOf(uid_t user) const {
  std::vector<gid_t> groups;
  // For a user missing from passwd this is the number as text, and no primary group is added
  // below.
  const std::string name = UserName(user);
  for (const TEntry& entry : FUsers)
    if (entry.id == user) groups.push_back(entry.primaryGroup);
  // Runs after the primary group is in, so a group that also lists the user as a member is not
  // added again.
  for (const TEntry& entry : FGroups)
    if (std::find(entry.members.begin(), entry.members.end(), name) != entry.members.end() &&
        std::find(groups.begin(), groups.end(), entry.id) == groups.end())
      groups.push_back(entry.id);
  return groups;
}
