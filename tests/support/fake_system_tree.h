// A system's files in a scratch folder, to read as a root: I2C adapters and
// their nodes, modules, drivers, the boot partition, the user and group files.
#pragma once

#include <filesystem>
#include <string>

#include "system_root.h"
#include "temp_dir.h"

class TFakeSystemTree {
 public:
  TSystemRoot Root() const { return {FDir.Path().string()}; }
  // The path under the tree of a path as the system names it.
  std::string operator/(const std::string& absolute) const { return Root().Path(absolute); }

  TFakeSystemTree& File(const std::string& absolute, const std::string& text) {
    const std::filesystem::path path = *this / absolute;
    std::filesystem::create_directories(path.parent_path());
    WriteText(path.string(), text);
    return *this;
  }
  TFakeSystemTree& Folder(const std::string& absolute) {
    std::filesystem::create_directories(*this / absolute);
    return *this;
  }
  // Adapter N in sysfs, and its /dev/i2c-N node unless i2c-dev is not loaded.
  TFakeSystemTree& Adapter(int number, const std::string& name, bool node = true) {
    File("/sys/bus/i2c/devices/i2c-" + std::to_string(number) + "/name", name + "\n");
    if (node) File("/dev/i2c-" + std::to_string(number), "");
    return *this;
  }
  // The driver bound to a client ("0-0050" to "at24"), as sysfs links it.
  TFakeSystemTree& BoundDriver(const std::string& client, const std::string& driver) {
    Folder("/sys/bus/i2c/drivers/" + driver);
    Folder("/sys/bus/i2c/devices/" + client);
    std::filesystem::create_symlink("../../drivers/" + driver, *this / ("/sys/bus/i2c/devices/" + client + "/driver"));
    return *this;
  }

 private:
  TTempDir FDir;
};
