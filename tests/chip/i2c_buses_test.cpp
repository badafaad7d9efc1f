// Finding the bus devices to offer, in bus order.
#include "i2c_buses.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

TEST(I2cBuses, TheNodesOfAFolderInBusOrderAndNothingElse) {
  TTempDir dir;
  for (const char* name : {"i2c-10", "i2c-1", "i2c-0", "i2c-", "i2c-dev", "tty0"}) WriteText(dir / name, "");
  EXPECT_EQ((std::vector<std::string>{dir / "i2c-0", dir / "i2c-1", dir / "i2c-10"}),
            I2cDeviceNodes(dir.Path().string()));
  EXPECT_TRUE(I2cDeviceNodes(dir / "missing").empty());
}
