// Decoding an image into its header, vendor, GPIO and custom atoms.
#pragma once

#include <string>

#include "hat_types.h"

struct TDecodeResult {
  TAtoms atoms;
  // Empty, or why the atom list could not be decoded to its end; atoms then holds
  // what was decoded before the failing atom.
  std::string failure;
};

// An image without the "R-Pi" signature decodes to no atoms, without a failure.
TDecodeResult DecodeAtoms(const TEpromBuffer& image);
