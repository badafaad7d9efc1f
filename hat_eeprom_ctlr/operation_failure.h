// Thrown inside a guarded controller operation; never leaves the controller.
#pragma once

#include <stdexcept>
#include <string>

#include "chip_error.h"
#include "failure_kind.h"

struct TOperationFailure : std::runtime_error {
  // message: stored in place of the operation's own, when the failing step has its own
  // (a read-back inside a flash fails as a read).
  TOperationFailure(TFailureKind kind, const std::string& detail, const char* message = nullptr)
      : std::runtime_error(detail), kind(kind), message(message) {}
  TFailureKind kind;
  const char* message;
};

inline TFailureKind KindOf(TChipErrorKind kind) {
  switch (kind) {
    case TChipErrorKind::DeviceUnavailable: return TFailureKind::DeviceUnavailable;
    case TChipErrorKind::TransferFailed: return TFailureKind::TransferFailed;
    case TChipErrorKind::VerifyMismatch: return TFailureKind::VerifyMismatch;
    case TChipErrorKind::Cancelled:
    case TChipErrorKind::Declined: return TFailureKind::Cancelled;
  }
  return TFailureKind::TransferFailed;
}
