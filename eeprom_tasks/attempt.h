// Runs the steps of a use case; a failure one of them throws is what the use
// case returns.
#pragma once

#include <utility>

#include "failure.h"

template <typename TSteps>
TFailure Attempt(TSteps&& steps) {
  try {
    std::forward<TSteps>(steps)();
  } catch (const TFailed& failed) {
    return failed.failure;
  }
  return {};
}
