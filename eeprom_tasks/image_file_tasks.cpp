/*
 * Loads image files into a buffer and writes buffers out, as Intel HEX or raw bytes. LoadImageFile
 * reads the file and hands its text to LoadImageContent, which decodes into a copy of the base;
 * both saving functions get their bytes from ImageFileContent. Failures come back in the outcome
 * or as a TFailure.
 */
#include "image_file_tasks.h"

#include "attempt.h"
#include "hex_text.h"
#include "number_text.h"
#include "option_names.h"
#include "raw_image.h"
#include "text_files.h"

TLoadOutcome LoadImageContent(std::string_view content, const std::string& name, const TEpromBuffer& base,
                              std::optional<TImageFileFormat> format) {
  TLoadOutcome outcome;
  outcome.format = format.value_or(ReadFormatOf(name, content));
  // Decoding works on this copy, so a HEX error on a late line leaves neither the base nor the
  // outcome's image half filled.
  TEpromBuffer staged = base;
  try {
    TDecodeOutcome decoded = outcome.format == ifRaw ? DecodeRawBytes(content, staged) : DecodeHexText(content, staged);
    outcome.warnings = std::move(decoded.warnings);
    outcome.dataBytes = decoded.dataBytes;
    outcome.droppedBytes = decoded.droppedBytes;
    outcome.dataEnd = decoded.dataEnd;
  } catch (const THexLineError& error) {
    outcome.failure.kind = TFailureKind::FormatError;
    outcome.failure.detail = name + ": " + error.what();
    outcome.failure.file = name;
    outcome.failure.line = error.line;
    outcome.warnings.clear();
    return outcome;
  }
  outcome.image = std::move(staged);
  return outcome;
}

TLoadOutcome LoadImageFile(const std::string& path, const TEpromBuffer& base, std::optional<TImageFileFormat> format) {
  std::string content;
  TLoadOutcome outcome;
  // Set before the read, from the name alone, so that a failed read still reports a format.
  outcome.format = format.value_or(WriteFormatOf(path));
  outcome.failure = Attempt([&] { content = ReadFileText(path); });
  if (outcome.failure.Failed()) return outcome;
  // Passes on the caller's format, not the one guessed above: when none was asked for, the content
  // must still have its say in ReadFormatOf.
  return LoadImageContent(content, path, base, format);
}

std::string NothingToText(const std::string& verb, const std::string& name) {
  return "nothing to " + verb + ": " + name + " holds no data";
}

std::string DoesNotFitText(const std::string& name, TEpromCapacity capacity, size_t lost) {
  return name + " does not fit the " + PartName(capacity) + " chosen: " + CountText(lost) +
         (lost == 1 ? " byte" : " bytes") + " would be lost";
}

std::string ImageFileContent(const TEpromBuffer& image, TImageFileFormat format) {
  return format == ifRaw ? RawFileBytes(image) : HexFileText(image);
}

TFailure SaveImageFile(const std::string& path, const TEpromBuffer& image, std::optional<TImageFileFormat> format) {
  // The content is an argument, so it is built completely before ReplaceFileText starts on the
  // file.
  return Attempt([&] { ReplaceFileText(path, ImageFileContent(image, format.value_or(WriteFormatOf(path)))); });
}

TFailure WriteImageOutput(const std::string& path, const TEpromBuffer& image) {
  return Attempt([&] { WriteOutputText(path, ImageFileContent(image, WriteFormatOf(path))); });
}
