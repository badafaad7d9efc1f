// Thrown inside a guarded controller operation; never leaves the controller.
#pragma once

#include <stdexcept>
#include <string>

struct TOperationFailure : std::runtime_error {
  // message: stored in place of the operation's own, when the failing step has its own
  // (a read-back inside a flash fails as a read).
  explicit TOperationFailure(const std::string& detail, const char* message = nullptr)
      : std::runtime_error(detail), message(message) {}
  const char* message;
};
