#include <gtest/gtest.h>

#include "window_harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests, as the build does, needs no display.
  if (!testing::GTEST_FLAG(list_tests)) StartGtkForTests();
  return RUN_ALL_TESTS();
}
