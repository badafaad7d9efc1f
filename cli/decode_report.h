// What the decode command prints: the header, every atom with its check, the
// vendor fields, the GPIO map and the problems, as the window's pages show them;
// for a person, or as one JSON object with the keys the man page lists.
#pragma once

#include <string>

#include "atom_decoder.h"

std::string DecodeReportText(const TDecodedImage& decoded);
// image: what was decoded, for each atom's data bytes.
std::string DecodeReportJson(const TDecodedImage& decoded, const TEpromBuffer& image);
