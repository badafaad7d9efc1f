// Image files as the command line names them, by the one file-type rule
// (image_file_format.h); "-" is standard input (read by its content) or
// standard output (written raw).
#pragma once

#include <optional>
#include <string>

#include "cli_session.h"
#include "hat_types.h"
#include "image_file_tasks.h"

constexpr const char* StandardStream = "-";

// How the messages name path: "standard input" for "-".
std::string InputName(const std::string& path);

// The image in path, on an erased image of the chosen chip (all 0xFF), its
// warnings reported; nothing once a failure has been reported.
std::optional<TEpromBuffer> LoadImage(TCliSession& session, const std::string& path);
// The load's outcome, its warnings reported and its failure not yet said.
TLoadOutcome TryLoadImage(TCliSession& session, const std::string& path);
// LoadImage with what the load found: how many bytes the file gives and where they end.
std::optional<TLoadOutcome> LoadImageOutcome(TCliSession& session, const std::string& path);
// LoadImage for an image to write or compare whole: nothing, once said, when the
// file held no data (a flash of it would erase the chip) or, unless force, more
// than the chosen chip holds. verb: what the refusal says there is nothing to do
// ("flash"). leftOut, when given, gets the count of bytes force left out.
std::optional<TEpromBuffer> LoadWholeImage(TCliSession& session, const std::string& path, bool force,
                                           const char* verb, size_t* leftOut = nullptr);
// Saves image to path. False once a failure has been reported.
bool SaveImage(TCliSession& session, const TEpromBuffer& image, const std::string& path);
// The bytes of path, or of standard input for "-". Throws TFailed.
std::string ReadInput(TCliSession& session, const std::string& path);
