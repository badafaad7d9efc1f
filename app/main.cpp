/*
 * Settles the standard descriptors first, then prints what parsing produced and either ends with
 * its exit status or hands the options to RunZorvane.
 */
#include <cstdlib>
#include <iostream>

#include "standard_descriptors.h"
#include "start_options.h"
#include "zorvane_app.h"

int main(int argc, char** argv) {
  if (!HoldStandardDescriptors()) return EXIT_FAILURE;
  std::string out, err;
  const auto parsed = ParseStartOptions(argc, argv, out, err);
  std::cout << out;
  std::cerr << err;
  if (const auto* exit = std::get_if<TExitNow>(&parsed)) return exit->status;
  return RunZorvane({}, std::get<TStartOptions>(parsed));
}
