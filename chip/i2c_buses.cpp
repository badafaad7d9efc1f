/*
 * Lists a folder's I2C bus nodes, keeping the names that are the prefix followed by digits alone.
 */
#include "i2c_buses.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

std::vector<std::string> I2cDeviceNodes(const std::string& folder) {
  constexpr std::string_view Prefix = "i2c-";
  std::vector<std::pair<unsigned long, std::string>> found;
  std::error_code error;
  // Given an error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, Prefix.size(), Prefix) != 0 || name.size() == Prefix.size()) continue;
    const std::string number = name.substr(Prefix.size());
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    found.emplace_back(std::strtoul(number.c_str(), nullptr, 10), entry.path().string());
  }
  // Pairs compare by number first, so i2c-2 comes before i2c-10.
  std::sort(found.begin(), found.end());
  std::vector<std::string> nodes;
  for (auto& [number, path] : found) nodes.push_back(std::move(path));
  return nodes;
}
