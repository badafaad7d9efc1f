// What kind of failure the controller's last error is, for callers that map it
// to an exit status or a choice of words.
#pragma once

enum class TFailureKind {
  None,
  DeviceUnavailable,  // the device could not be opened or the address not selected
  TransferFailed,     // the chip did not answer or took fewer bytes
  VerifyMismatch,     // the chip does not hold what was written
  Cancelled,          // stopped when asked to, or a question answered no
  FileError,          // a file could not be read or written
  FormatError,        // a file or an image does not hold what its format says
};
