// The buses offered and what a typed bus names, over a fake tree.
#include "i2c_buses.h"

#include <gtest/gtest.h>

#include "fake_system_tree.h"
#include "i2c_bus_choice.h"

TEST(I2cBuses, AdaptersAndNodesInBusOrderAndNothingElse) {
  TFakeSystemTree tree;
  // Added out of order, and with a 10 that would sort before 3 as text, so the expected order has
  // to be numeric.
  tree.Adapter(10, "i2c-gpio-bus").Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(3, "no node", false);
  // Of these only i2c-0 has a bus number. It has a node but no adapter, hence the empty name
  // expected below.
  tree.File("/dev/i2c-0", "").File("/dev/i2c-", "").File("/dev/i2c-dev", "").File("/dev/tty0", "");
  const std::vector<TI2cBus> buses = I2cBuses(tree.Root());
  // Fatal on purpose: the loop uses the same index for expected, which has four entries.
  ASSERT_EQ(4u, buses.size());
  const struct {
    int number;
    const char* name;
    bool node;
  } expected[] = {{0, "", true}, {1, "bcm2835 (i2c@7e804000)", true}, {3, "no node", false}, {10, "i2c-gpio-bus", true}};
  for (size_t i = 0; i < buses.size(); ++i) {
    EXPECT_EQ(expected[i].number, buses[i].number);
    EXPECT_EQ(expected[i].name, buses[i].adapterName);
    EXPECT_EQ(expected[i].node, buses[i].hasNode);
  }
  EXPECT_TRUE(I2cBuses(TSystemRoot{tree / "/missing"}).empty());
}

TEST(I2cBusChoice, NumbersPathsAndAdapterNames) {
  TFakeSystemTree tree;
  // Two adapters share a name to make it ambiguous, while 9 can be reached by number or by name.
  tree.Adapter(1, "bcm2835 (i2c@7e804000)").Adapter(9, "i2c-gpio").Adapter(11, "twin").Adapter(12, "twin");
  const struct {
    const char* typed;
    std::string device;
    const char* problem;  // a piece of it
  } cases[] = {
      {"9", tree / "/dev/i2c-9", ""},
      {" 09 ", tree / "/dev/i2c-9", ""},
      {"/dev/i2c-9", "/dev/i2c-9", ""},
      {"./1", "./1", ""},
      {"i2c-gpio", tree / "/dev/i2c-9", ""},
      {"twin", "", "Several I2C adapters are named \"twin\" (buses 11 and 12): give the bus number."},
      {"nothing", "", "No I2C adapter is named \"nothing\": the adapters here are 1 \"bcm2835 (i2c@7e804000)\", 9"},
      {"", "", "No I2C device is given"},
      {"  ", "", "No I2C device is given"},
  };
  for (const auto& c : cases) {
    const TBusChoice choice = ChooseI2cBus(c.typed, tree.Root());
    EXPECT_EQ(c.device, choice.devicePath) << c.typed;
    // An empty piece is found in any text, so this line proves nothing for the cases that succeed;
    // the next one checks that their problem is empty.
    EXPECT_NE(std::string::npos, choice.problem.find(c.problem)) << c.typed << ": " << choice.problem;
    EXPECT_EQ(c.problem[0] == '\0', choice.problem.empty()) << c.typed;
  }
  // Without a root the path has no fake tree in front.
  EXPECT_EQ("/dev/i2c-9", ChooseI2cBus("9").devicePath);
}
