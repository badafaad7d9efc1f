// What each board of a production run gets of its own.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "hat_types.h"

struct TBoardData {
  std::string serial;
  std::vector<std::string> macs;  // "02:12:34:00:00:2a", in order; may be none
  TGUID uuid;
  std::time_t when = 0;
};

// A board's data could not be made into an atom; the text says why.
struct TBoardDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
