// What went wrong, in the one form every layer hands up: what kind of failure,
// its cause in full, what became of the chip, and the advice that fits it. The
// advice is a code: each front end words it, naming its own menus or options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "write_tally.h"

enum class TFailureKind {
  None,
  DeviceUnavailable,  // the device could not be opened or the address not selected
  TransferFailed,     // the chip did not answer or took fewer bytes
  VerifyMismatch,     // the chip does not hold the image: write-protected, or a smaller part
  Cancelled,          // stopped when asked to
  Declined,           // a question answered no, before any write: the detail says what was asked
  FileError,          // a file could not be read or written
  FormatError,        // a file or an image does not hold what its format says
  Usage,              // the request itself cannot be carried out as given
};

enum class THint {
  EnableBus,       // the bus's device is missing: the bus is not enabled
  ChooseDevice,    // the bus's device is missing: another bus number, or its module
  Permission,      // the device is the administrator's or the i2c group's
  AddressBusy,     // a kernel driver holds the chip's address
  CheckBoard,      // no chip acknowledged: the board, its power
  WriteProtect,    // the chip may refuse to store what it acknowledges
  WriteProtectLevel,  // the same with the WP line driven low: the board may protect when low
  ChooseCapacity,  // the chip may be another part than the one chosen
  ChooseAddress,   // the part chosen answers only at 0x50
  ChooseEvenAddress,  // the part chosen takes an even address and the next
  ChoosePageSize,  // the chip's pages are smaller than the writes: pageBytes
  CheckConnection,  // the chip could not be opened or reached: the check of each step, worded last
  ChooseHatLayout,  // what was given (a GPIO map, a compiled overlay) only the HAT layout holds
};

enum class TChipState {
  Unchanged,
  Changed,  // the range in written
  Unknown,  // a write ended without telling whether the chip took it
};

struct TFailure {
  TFailureKind kind = TFailureKind::None;
  std::string detail;  // the cause in full, one or more sentences
  // The cause's parts, where it has them.
  std::string devicePath;
  int address = -1;  // the chip address in use
  int osError = 0;
  std::string file;
  size_t line = 0;  // of file, counted from 1
  uint32_t pageBytes = 0;  // the page size the chip's contents show, for ChoosePageSize
  std::vector<THint> hints;
  TChipState chip = TChipState::Unchanged;
  TWriteTally written;
  // What became of the chip, in words, after a failure that came after writes
  // began or were meant: " The chip was changed: ..."; empty otherwise.
  std::string change;

  bool Failed() const { return kind != TFailureKind::None; }
};

inline TFailure FailureOf(TFailureKind kind, std::string detail) {
  TFailure failure;
  failure.kind = kind;
  failure.detail = std::move(detail);
  return failure;
}

// Carries a failure up through the steps of one layer, to the use case that
// returns it.
struct TFailed : std::runtime_error {
  explicit TFailed(TFailure failure) : std::runtime_error(failure.detail), failure(std::move(failure)) {}
  TFailure failure;
};
