// The settings file: remembered, missing, damaged.
#include "zorvane_settings.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

TEST(Settings, WhatIsSavedIsLoadedBack) {
  TTempDir dir;
  const std::string path = (dir.Path() / "deep" / "zorvane" / "settings.ini").string();
  TSettings saved;
  saved.capacity = ec1024;
  saved.pageSize = ps8;
  saved.layout = ilHatPlus;
  saved.place = {"/dev/i2c-3", 0x51};
  saved.productionLog = "/home/maker/boards.csv";
  SaveSettings(path, saved);

  std::vector<std::string> warnings;
  const TSettings loaded = LoadSettings(path, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ec1024, loaded.capacity);
  EXPECT_EQ(ps8, loaded.pageSize);
  EXPECT_EQ(ilHatPlus, loaded.layout);
  EXPECT_EQ("/dev/i2c-3", loaded.place.devicePath);
  EXPECT_EQ(0x51, loaded.place.address);
  EXPECT_EQ("/home/maker/boards.csv", loaded.productionLog);
}

TEST(Settings, AMissingFileGivesTheDefaultsWithoutAWord) {
  TTempDir dir;
  std::vector<std::string> warnings;
  const TSettings loaded = LoadSettings(dir / "settings.ini", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ec32, loaded.capacity);
  EXPECT_EQ(psAutomatic, loaded.pageSize);
  EXPECT_EQ(ilClassic, loaded.layout);
  EXPECT_EQ("/dev/i2c-0", loaded.place.devicePath);
  EXPECT_EQ(0x50, loaded.place.address);
  EXPECT_EQ("", loaded.productionLog);
}

TEST(Settings, ADamagedFileOrAValueOutOfRangeIsIgnoredWithAWarning) {
  TTempDir dir;
  const std::string path = dir / "settings.ini";
  const struct {
    const char* text;
    TEpromCapacity capacity;
    int address;
    const char* warned;  // a piece of the one warning
  } cases[] = {
      {"this is \x01 not a key file\n[", ec32, 0x50, "does not parse"},
      {"[chip]\ncapacity=24c99\naddress=0x51\n", ec32, 0x51, "capacity = \"24c99\""},
      {"[chip]\ncapacity=24c64\naddress=0x70\n", ec64, 0x50, "address = \"0x70\""},
      {"[chip]\ncapacity=24cm01\npage-size=32\n", ec1024, 0x50, "page-size = \"32\""},
  };
  for (const auto& c : cases) {
    WriteText(path, c.text);
    std::vector<std::string> warnings;
    const TSettings loaded = LoadSettings(path, warnings);
    EXPECT_EQ(c.capacity, loaded.capacity) << c.text;
    EXPECT_EQ(c.address, loaded.place.address) << c.text;
    ASSERT_EQ(1u, warnings.size()) << c.text;
    EXPECT_NE(std::string::npos, warnings[0].find(c.warned)) << warnings[0];
    EXPECT_NE(std::string::npos, warnings[0].find(path)) << warnings[0];
  }
}

TEST(Settings, TheFileLivesUnderTheXdgConfigFolder) {
  setenv("XDG_CONFIG_HOME", "/tmp/zorvane-xdg", 1);
  EXPECT_EQ("/tmp/zorvane-xdg/zorvane/settings.ini", SettingsPath());
}
