// The settings file: remembered, missing, damaged.
#include "zorvane_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "text_files.h"

#include "temp_dir.h"

// The round trip runs twice on one file: once with values that were chosen, once with the defaults
// saved over them, so it covers both writing keys and taking them away again.
TEST(Settings, WhatIsSavedIsLoadedBack) {
  TTempDir dir;
  // The test makes neither "deep" nor "zorvane", so the first save has to create the missing
  // folders itself.
  const std::string path = (dir.Path() / "deep" / "zorvane" / "settings.ini").string();
  TSettings saved;
  saved.capacity = ec1024;
  saved.pageSize = ps8;
  saved.layout = ilHatPlus;
  saved.place = {"/dev/i2c-3", 0x51};
  saved.writeProtect = {"gpiochip0:26", true};
  // The values are positional, so their order has to follow the members of TProductionSettings.
  saved.production = {41, "ACME-{:06}", "02:12:34:00:00:00/24", 2, "/home/maker/atom.txt", "postgresql://line@db/hats",
                      "jig 2", false, true, "Ada", "6ba7b810-9dad-11d1-80b4-00c04fd430c8",
                      "/home/maker/boards.csv"};
  SaveSettings(path, saved);

  std::vector<std::string> warnings;
  const TSettings loaded = LoadSettings(path, warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ec1024, loaded.capacity);
  EXPECT_EQ(ps8, loaded.pageSize);
  EXPECT_EQ(ilHatPlus, loaded.layout);
  EXPECT_EQ("/dev/i2c-3", loaded.place.devicePath);
  EXPECT_EQ(0x51, loaded.place.address);
  EXPECT_EQ(saved.writeProtect, loaded.writeProtect);
  EXPECT_EQ(saved.production, loaded.production);

  // Back at their defaults, the keys go: the file says only what was chosen.
  const TSettings defaults;  // named: GCC 12 at -O2 takes a temporary's strings for uninitialized
  // This goes to the same path as the first save, so the keys written there have to be removed,
  // not merely left unwritten.
  SaveSettings(path, defaults);
  const std::string text = ReadFileText(path);
  // The line break before and the "=" after each key make the search match a whole key at the
  // start of a line. "line" is therefore not found inside a longer key or a value.
  for (const char* key : {"log", "line", "active-low", "serial-start", "serial-format", "mac-block", "macs-per-board",
                          "template", "registry", "station", "wait-for-board", "serials-from-scanner",
                          "operator", "uuid-from-serial"})
    EXPECT_EQ(std::string::npos, text.find(std::string("\n") + key + "=")) << key << " in " << text;
  EXPECT_EQ(TProductionSettings{}, LoadSettings(path, warnings).production);
}

TEST(Settings, AMissingFileGivesTheDefaultsWithoutAWord) {
  TTempDir dir;
  std::vector<std::string> warnings;
  // Nothing was written at this path. A missing file is an ordinary state, unlike the damaged ones
  // below, so the warnings have to stay empty.
  const TSettings loaded = LoadSettings(dir / "settings.ini", warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(ec32, loaded.capacity);
  EXPECT_EQ(psAutomatic, loaded.pageSize);
  EXPECT_EQ(ilClassic, loaded.layout);
  EXPECT_EQ("/dev/i2c-0", loaded.place.devicePath);
  EXPECT_EQ(0x50, loaded.place.address);
  EXPECT_EQ("", loaded.writeProtect.line);
  EXPECT_EQ(TProductionSettings{}, loaded.production);
}

TEST(Settings, ADamagedFileOrAValueOutOfRangeIsIgnoredWithAWarning) {
  TTempDir dir;
  const std::string path = dir / "settings.ini";
  // Capacity and address are what the load must give, not what the file says. In the second row
  // 24c99 is refused and falls back to ec32, while the good address 0x51 beside it is kept; the
  // third row shows the reverse, with ec64 kept and 0x70 replaced by 0x50.
  const struct {
    const char* text;
    TEpromCapacity capacity;
    int address;
    const char* warned;  // a piece of the one warning
  } cases[] = {
      {"this is \x01 not a key file\n[", ec32, 0x50, "does not parse"},
      {"[chip]\ncapacity=24c99\naddress=0x51\n", ec32, 0x51, "capacity = \"24c99\""},
      {"[chip]\ncapacity=24c64\naddress=0x70\n", ec64, 0x50, "address = \"0x70\""},
      {"[chip]\ncapacity=24cm01\npage-size=12\n", ec1024, 0x50, "page-size = \"12\""},
      {"[production]\nmacs-per-board=0\n", ec32, 0x50, "macs-per-board = \"0\""},
      {"[production]\nserial-start=-1\n", ec32, 0x50, "serial-start = \"-1\""},
      {"[write-protect]\nactive-low=maybe\n", ec32, 0x50, "active-low = \"maybe\""},
      {"[production]\nwait-for-board=no\n", ec32, 0x50, "wait-for-board = \"no\""},
  };
  for (const auto& c : cases) {
    WriteText(path, c.text);
    std::vector<std::string> warnings;
    const TSettings loaded = LoadSettings(path, warnings);
    EXPECT_EQ(c.capacity, loaded.capacity) << c.text;
    EXPECT_EQ(c.address, loaded.place.address) << c.text;
    // The next three checks hold for every row, because no row gives these settings a usable
    // value: 0 boards' worth of MACs, a start of -1 and "maybe" all end as the default.
    EXPECT_EQ(TProductionSettings{}.macsPerBoard, loaded.production.macsPerBoard) << c.text;
    EXPECT_EQ(TProductionSettings{}.serialStart, loaded.production.serialStart) << c.text;
    EXPECT_FALSE(loaded.writeProtect.activeLow) << c.text;
    // ASSERT rather than EXPECT, because the lines below read warnings[0], which an empty vector
    // does not have.
    ASSERT_EQ(1u, warnings.size()) << c.text;
    EXPECT_NE(std::string::npos, warnings[0].find(c.warned)) << warnings[0];
    EXPECT_NE(std::string::npos, warnings[0].find(path)) << warnings[0];
  }
}

TEST(Settings, ASaveKeepsTheCommentsAndKeysItDoesNotKnow) {
  TTempDir dir;
  const std::string path = dir / "settings.ini";
  // The text mixes a known key with comments, an unknown key in a known group and a whole unknown
  // group. Only the capacity is changed before the save, so all else has to come through as
  // written.
  WriteText(path, "# the jig in room 2\n[chip]\n# measured\ncapacity=24c64\nspeed=fast\n[later]\nx=1\n");
  std::vector<std::string> warnings;
  TSettings settings = LoadSettings(path, warnings);
  settings.capacity = ec128;
  SaveSettings(path, settings);
  const std::string saved = ReadText(path);
  for (const char* kept : {"# the jig in room 2\n", "# measured\n", "speed=fast\n", "[later]\nx=1\n", "capacity=24c128\n"})
    EXPECT_NE(std::string::npos, saved.find(kept)) << kept << " in\n" << saved;
}

// A stray line once made the whole file ignored and the next save replaced it with
// defaults; a FIFO held both programs up at start.
TEST(Settings, AFileThatDoesNotParseOrIsNoRegularFileIsReadAsDefaultsAndNeverOverwritten) {
  TTempDir dir;
  const std::string stray = dir / "stray.ini";
  const std::string strayText = "[chip]\ncapacity=24c256\nstray line\n";
  WriteText(stray, strayText);
  const std::string fifo = dir / "fifo.ini";
  // Nothing opens the other end of the FIFO, so a plain blocking open for reading would hang the
  // test here instead of failing it.
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const struct {
    std::string path;
    const char* warned;
  } cases[] = {
      {stray, "does not parse: Key file contains line \u201cstray line\u201d"},
      {fifo, "it is a named pipe (FIFO), not a regular file"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    const TSettings loaded = LoadSettings(c.path, warnings);
    // The stray file has a valid capacity=24c256 above its bad line, yet ec32 is expected: a file
    // that does not parse is dropped whole, not used up to the error.
    EXPECT_EQ(ec32, loaded.capacity) << c.path;
    ASSERT_EQ(1u, warnings.size()) << c.path;
    EXPECT_NE(std::string::npos, warnings[0].find(c.warned)) << warnings[0];
    EXPECT_NE(std::string::npos, warnings[0].find("the file is left as it is")) << warnings[0];
    // ADD_FAILURE is reached only if the save returns normally. It does not throw, so the loop
    // still goes on to the next file.
    try {
      SaveSettings(c.path, loaded);
      ADD_FAILURE() << "saved over " << c.path;
    } catch (const TFailed& failed) {
      EXPECT_NE(std::string::npos, failed.failure.detail.find("It is not overwritten.")) << failed.failure.detail;
    }
  }
  // A refusal alone would not show that the file was left alone, so its text is compared too. The
  // FIFO is not read back, as that could block.
  EXPECT_EQ(strayText, ReadText(stray));
}

TEST(Settings, TheFileLivesUnderTheXdgConfigFolder) {
  // The 1 replaces a value already in the environment, and the variable then stays set for tests
  // that run later in the same process.
  setenv("XDG_CONFIG_HOME", "/tmp/zorvane-xdg", 1);
  EXPECT_EQ("/tmp/zorvane-xdg/zorvane/settings.ini", SettingsPath());
}
