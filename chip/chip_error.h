// Why a chip operation failed, and the words a user can act on.
#pragma once

#include <stdexcept>
#include <string>

// Cancelled: stopped when asked to; Declined: a question answered no, before any write.
enum class TChipErrorKind { DeviceUnavailable, TransferFailed, VerifyMismatch, Cancelled, Declined };

struct TChipError : std::runtime_error {
  TChipError(TChipErrorKind kind, const std::string& detail) : std::runtime_error(detail), kind(kind) {}
  TChipErrorKind kind;
};
