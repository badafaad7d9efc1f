// The window's command line, read before any display is needed.
#include "start_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_system_tree.h"

namespace {
// Either options to start with or an order to exit, plus the text meant for each output stream,
// kept as strings so that the tests can search it.
struct TParsed {
  std::variant<TStartOptions, TExitNow> result;
  std::string out, err;
};

TParsed Parse(std::vector<std::string> words, const TSystemRoot& root = {}) {
  // The program's name goes in as argv[0]. It must be inserted before the pointers are gathered,
  // because inserting moves the strings and would leave the pointers stale.
  words.insert(words.begin(), "zorvane");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  TParsed parsed;
  parsed.result = ParseStartOptions(static_cast<int>(argv.size()), argv.data(), parsed.out, parsed.err, root);
  return parsed;
}

// -1 stands for "the program would start", so it cannot be mistaken for the exit statuses 0 and 2.
int StatusOf(const TParsed& parsed) {
  const auto* exit = std::get_if<TExitNow>(&parsed.result);
  return exit ? exit->status : -1;
}
}  // namespace

TEST(StartOptions, DeviceAndAddressAreForThisRun) {
  // One option takes its value as the next word, the other after an equals sign; both forms must
  // parse.
  const TParsed parsed = Parse({"--device", "/dev/i2c-1", "--address=0x51"});
  ASSERT_TRUE(std::holds_alternative<TStartOptions>(parsed.result)) << parsed.err;
  const TStartOptions& options = std::get<TStartOptions>(parsed.result);
  EXPECT_EQ("/dev/i2c-1", options.devicePath.value_or(""));
  EXPECT_EQ(0x51, options.address.value_or(0));
  EXPECT_FALSE(std::get<TStartOptions>(Parse({}).result).devicePath.has_value());
}

TEST(StartOptions, ABusNumberItsPathAndItsAdaptersNameNameTheSameDevice) {
  TFakeSystemTree tree;
  // Two adapters share the name "twin" on purpose: a name that fits two buses is refused, and the
  // message lists both.
  tree.Adapter(9, "i2c-gpio-hat-id").Adapter(11, "twin").Adapter(12, "twin");
  // Bus number, path and adapter name must all end as the path below the tree's root, so the
  // look-up stays off the real system.
  for (const std::string& device : {std::string("9"), tree / "/dev/i2c-9", std::string("i2c-gpio-hat-id")}) {
    const TParsed parsed = Parse({"--device", device}, tree.Root());
    ASSERT_TRUE(std::holds_alternative<TStartOptions>(parsed.result)) << device << ": " << parsed.err;
    EXPECT_EQ(tree / "/dev/i2c-9", std::get<TStartOptions>(parsed.result).devicePath.value_or("")) << device;
  }
  const struct {
    const char* device;
    const char* err;
  } refused[] = {{"", "zorvane: --device: No I2C device is given"}, {"twin", "(buses 11 and 12)"}};
  for (const auto& c : refused) {
    const TParsed parsed = Parse({"--device", c.device}, tree.Root());
    // A device that cannot be resolved ends like bad usage, with status 2.
    EXPECT_EQ(2, StatusOf(parsed)) << c.device;
    EXPECT_NE(std::string::npos, parsed.err.find(c.err)) << parsed.err;
  }
}

TEST(StartOptions, HelpVersionAndBadUsageEndAtOnce) {
  const struct {
    std::vector<std::string> words;
    int status;
    const char* out;  // a piece of what goes to standard output
    const char* err;  // and to standard error
  } cases[] = {
      {{"--help"}, 0, "--device=BUS", ""},
      {{"--version"}, 0, "zorvane 0.2.0", ""},
      {{"--address", "0x70"}, 2, "", "0x50 to 0x57"},
      {{"--colour"}, 2, "", "Unknown option"},
      {{"stray"}, 2, "", "unexpected argument 'stray'"},
  };
  for (const auto& c : cases) {
    const TParsed parsed = Parse(c.words);
    EXPECT_EQ(c.status, StatusOf(parsed)) << c.words[0];
    // An empty piece is found at position 0 of any text, so "" in a row means that stream is not
    // checked, not that it must be empty.
    EXPECT_NE(std::string::npos, parsed.out.find(c.out)) << parsed.out;
    EXPECT_NE(std::string::npos, parsed.err.find(c.err)) << parsed.err;
  }
}
