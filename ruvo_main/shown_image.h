// What the pages show, taken at once: a dump lets other commands run, and they
// may give the controller a new image or new atoms meanwhile.
#pragma once

#include <memory>

#include "atom_decoder.h"

struct TShownImage {
  std::shared_ptr<const TEpromBuffer> image;
  TDecodedImage decoded;
};
