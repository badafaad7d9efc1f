// Why a chip operation failed, and the words a user can act on.
#pragma once

#include <stdexcept>
#include <string>

enum class TChipErrorKind { DeviceUnavailable, TransferFailed, VerifyMismatch, Cancelled };

struct TChipError : std::runtime_error {
  TChipError(TChipErrorKind kind, const std::string& detail) : std::runtime_error(detail), kind(kind) {}
  TChipErrorKind kind;
};
