// The write-protect line: how it is named, which level unprotects, and what the
// kernel's chips say when the line cannot be had.
#include <gtest/gtest.h>

#include "recording_gpio_lines.h"
#include "write_protect.h"

namespace {
TEST(WriteProtect, LineNamesAndChipOffsets) {
  const struct {
    const char* text;
    bool valid;
    const char* name;
    const char* chip;
    unsigned offset;
  } cases[] = {
      {"GPIO26", true, "GPIO26", "", 0},
      {"gpiochip0:26", true, "", "gpiochip0", 26},
      {"/dev/gpiochip4:3", true, "", "/dev/gpiochip4", 3},
      {"gpiochip0:x", false, "", "", 0},
      {"gpiochip0:-1", false, "", "", 0},
      {":4", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const auto& c : cases) {
    const std::optional<TGpioLineSpec> spec = ParseGpioLineSpec(c.text);
    ASSERT_EQ(c.valid, spec.has_value()) << c.text;
    if (!spec) continue;
    EXPECT_EQ(c.name, spec->name) << c.text;
    EXPECT_EQ(c.chip, spec->chip) << c.text;
    EXPECT_EQ(c.offset, spec->offset) << c.text;
    EXPECT_EQ(c.text, spec->Text()) << c.text;
  }
}

TEST(WriteProtect, DrivenLowToWriteOrHighForAnActiveLowPinAndHeldUntilTheHoldEnds) {
  uint64_t now = 0;
  TRecordingGpioLines lines([&] { return now; });
  {
    auto hold = Unprotect(lines, {*ParseGpioLineSpec("GPIO26"), false});
    now = 5;
    EXPECT_TRUE(lines.Held());
  }
  EXPECT_FALSE(lines.Held());
  Unprotect(lines, {*ParseGpioLineSpec("gpiochip1:3"), true});
  EXPECT_EQ((std::vector<std::string>{"GPIO26=0", "GPIO26 released", "gpiochip1:3=1", "gpiochip1:3 released"}),
            [&] {
              std::vector<std::string> what;
              for (const auto& e : lines.events) what.push_back(e.what);
              return what;
            }());
  EXPECT_EQ(5u, lines.events[1].us);
}

// Names no machine has, so the words are the same here, in CI and on a Pi.
TEST(WriteProtect, TheKernelsChipsSayWhatTheyHaveWhenTheLineIsNotThere) {
  const auto lines = LinuxGpioLines();
  const struct {
    const char* line;
    const char* start;
  } cases[] = {
      {"ZORVANE_NO_SUCH_LINE", "No GPIO line is named ZORVANE_NO_SUCH_LINE; "},
      {"gpiochip999:1", "There is no GPIO chip gpiochip999; "},
  };
  for (const auto& c : cases) {
    try {
      lines->DriveOutput(*ParseGpioLineSpec(c.line), 0);
      ADD_FAILURE() << c.line << " was driven";
    } catch (const TGpioError& error) {
      const std::string text = error.what();
      EXPECT_EQ(0u, text.find(c.start)) << text;
      // The chips there are, with their line counts, or that there is none.
      EXPECT_TRUE(text.find("the chips here: gpiochip") != std::string::npos ||
                  text.find("there is no GPIO chip here (no /dev/gpiochipN).") != std::string::npos)
          << text;
    }
  }
}
}  // namespace
