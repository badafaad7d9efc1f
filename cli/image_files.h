// Image files as the command line names them: Intel HEX when the name ends in
// ".hex" (either case), raw bytes otherwise; "-" is standard input or output,
// raw like any other name without ".hex".
#pragma once

#include <string>

#include "cli_session.h"

constexpr const char* StandardStream = "-";

bool IsHexFileName(const std::string& path);
// How the messages name path: "standard input" for "-".
std::string InputName(const std::string& path);

// Loads path into the session's image, which starts as an erased chip (all
// 0xFF), and reports its warnings. False once a failure has been reported.
bool LoadImage(TCliSession& session, const std::string& path);
// LoadImage for an image to write or compare whole: false, once said, when the
// file held no data (a flash of it would erase the chip) or, unless force, more
// than the capacity chosen holds. verb: what the refusal says there is nothing
// to do ("flash").
bool LoadWholeImage(TCliSession& session, const std::string& path, bool force, const char* verb);
// Saves the session's image to path. False once a failure has been reported.
bool SaveImage(TCliSession& session, const std::string& path);
// The bytes of path, or of standard input for "-". Throws TFileError.
std::string ReadInput(TCliSession& session, const std::string& path);
