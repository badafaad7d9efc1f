// Image files in and out: Intel HEX or raw, by the one file-type rule unless a
// form is asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "hat_types.h"
#include "image_file_format.h"
#include "part_sizes.h"

struct TLoadOutcome {
  TFailure failure;
  TEpromBuffer image;                 // the base with the file's bytes in it; empty on failure
  std::vector<std::string> warnings;  // what it could not place, or may have missed
  size_t dataBytes = 0;               // data bytes the file names, placed or not: 0 means nothing to load
  size_t droppedBytes = 0;            // of them, the ones beyond the image
  size_t dataEnd = 0;                 // one past the highest address the file gives a byte for
  // The form it was read in; for a file that could not be read, the one its name gives.
  TImageFileFormat format = ifIntelHex;
};

// content, read from the file called name, put into a copy of base. Only content
// read to its end without fault gives an image.
TLoadOutcome LoadImageContent(std::string_view content, const std::string& name, const TEpromBuffer& base,
                              std::optional<TImageFileFormat> format = std::nullopt);
TLoadOutcome LoadImageFile(const std::string& path, const TEpromBuffer& base,
                           std::optional<TImageFileFormat> format = std::nullopt);

// Why an image loaded from name is not written whole, in the words both front
// ends use: "nothing to flash: NAME holds no data" (verb "flash"), and "NAME does
// not fit the 24C32 chosen: 1,234 bytes would be lost".
std::string NothingToText(const std::string& verb, const std::string& name);
std::string DoesNotFitText(const std::string& name, TEpromCapacity capacity, size_t lost);

// The file's bytes for image in format.
std::string ImageFileContent(const TEpromBuffer& image, TImageFileFormat format);
// Replaces the file at path whole, or leaves it as it was.
TFailure SaveImageFile(const std::string& path, const TEpromBuffer& image,
                       std::optional<TImageFileFormat> format = std::nullopt);
// The same for the command line's -o, which may also be a character device or a
// pipe (/dev/null, /dev/stdout): those are written directly.
TFailure WriteImageOutput(const std::string& path, const TEpromBuffer& image);
