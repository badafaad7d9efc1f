// The program's own tests: each runs the whole program, whose application must be
// the only one in the process (a session bus lets no second one register).
#include <gtest/gtest.h>

#include "window_harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  PrepareGtkTestEnvironment();
  return RUN_ALL_TESTS();
}
