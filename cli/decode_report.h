// What the decode command prints: the header, every atom with its check, the
// vendor fields, the GPIO map and the problems, as the window's pages show them;
// for a person, or as one JSON object with the keys the man page lists.
#pragma once

#include <string>

#include "atom_decoder.h"
#include "atom_report.h"

// of: whether the bytes came from the chip or a file; failure: why decode ends
// with status 1 (DecodeFailure), empty when it does not, said under Problems
// when no problem of the atoms says it.
std::string DecodeReportText(const TDecodedImage& decoded, TBytesOf of, const std::string& failure);
// image: what was decoded, for each atom's data bytes; failure: why decode ends
// with status 1 (DecodeFailure), empty when it does not.
std::string DecodeReportJson(const TDecodedImage& decoded, const TEpromBuffer& image, TBytesOf of,
                             const std::string& failure);
// The same object when nothing could be read: every key there, null or empty,
// and failure the line said on standard error.
std::string DecodeFailureJson(const std::string& failure);
