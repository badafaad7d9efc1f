// The question before "Program next board" writes the image on screen: what
// goes to which chip, and where the board is recorded.
#pragma once

#include <optional>
#include <string>

#include "atom_decoder.h"
#include "chip_access.h"
#include "dialogs.h"

TMessage ProgramBoardQuestion(const TDecodedImage& image, const TChipPlace& place,
                              const std::optional<std::string>& log,
                              const std::string& registry);
