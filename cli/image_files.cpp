/*
 * Moves images between the command line's paths and memory, with standard input and output behind
 * the same calls as files. Loading is layered: ReadInput gets the bytes, TryLoadImage decodes them
 * and reports warnings, LoadImageOutcome also reports the failure, and LoadImage and
 * LoadWholeImage hand out just the image. An empty result from the last three means the user has
 * already been told why, so callers need only stop.
 */
#include "image_files.h"

#include <istream>
#include <ostream>

#include "attempt.h"
#include "number_text.h"
#include "option_names.h"
#include "text_files.h"

namespace {
bool IsStandardStream(const std::string& path) { return path == StandardStream; }
}  // namespace

TLoadOutcome TryLoadImage(TCliSession& session, const std::string& path) {
  std::string content;
  // ReadInput throws on failure; Attempt turns that into a TFailure, so callers meet read and
  // decode failures in the same place, the outcome.
  if (TFailure failure = Attempt([&] { content = ReadInput(session, path); }); failure.Failed()) {
    TLoadOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
  }
  // "standard input" has no extension: its content tells its form.
  TLoadOutcome outcome = LoadImageContent(content, InputName(path), session.ErasedImage());
  // Warnings of a failed load are not shown; the failure is left to speak for itself.
  if (!outcome.failure.Failed())
    for (const std::string& warning : outcome.warnings) session.Warn(warning);
  return outcome;
}

std::optional<TLoadOutcome> LoadImageOutcome(TCliSession& session, const std::string& path) {
  TLoadOutcome outcome = TryLoadImage(session, path);
  if (outcome.failure.Failed()) {
    session.ReportFailure(CannotLoadImage, outcome.failure);
    return std::nullopt;
  }
  return outcome;
}

std::string InputName(const std::string& path) { return IsStandardStream(path) ? "standard input" : path; }

std::string ReadInput(TCliSession& session, const std::string& path) {
  if (!IsStandardStream(path)) return ReadFileText(path);
  std::istream& in = session.Env().in;
  std::string bytes;
  char piece[65536];
  // A last piece shorter than the buffer makes read fail although bytes arrived, so gcount decides
  // too. An input of 70,000 bytes comes as 65,536 and then 4,464, and the next read gets 0 and
  // ends the loop.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<size_t>(in.gcount()));
    // Checked after each piece, so endless input is stopped at most one piece beyond the limit.
    // The shift by 20 turns bytes into MiB for the message.
    if (bytes.size() > MaxReadBytes)
      throw FileFailure(InputName(path), "Could not read standard input: it holds more than " +
                                             std::to_string(MaxReadBytes >> 20) + " MiB, far more than any image.");
  }
  // Plain end of input sets the eof and fail bits but not bad, so this catches only a real read
  // error.
  if (in.bad()) throw FileFailure(InputName(path), "Could not read standard input.");
  return bytes;
}

std::optional<TEpromBuffer> LoadImage(TCliSession& session, const std::string& path) {
  std::optional<TLoadOutcome> outcome = LoadImageOutcome(session, path);
  if (!outcome) return std::nullopt;
  return std::move(outcome->image);
}

std::optional<TEpromBuffer> LoadWholeImage(TCliSession& session, const std::string& path, bool force,
                                           const char* verb, size_t* leftOut) {
  std::optional<TLoadOutcome> outcome = LoadImageOutcome(session, path);
  if (!outcome) return std::nullopt;
  // This comes before the size check and does not look at force: an empty file is refused even
  // with --force.
  if (outcome->dataBytes == 0) {
    session.Say(NothingToText(verb, InputName(path)) + ".");
    return std::nullopt;
  }
  const size_t lost = outcome->droppedBytes;
  // Set before the refusal below, so the caller has the count even when nothing is returned; the
  // earlier returns leave it untouched.
  if (leftOut) *leftOut = lost;
  if (lost > 0) {
    if (!force) {
      session.Say(DoesNotFitText(InputName(path), session.Capacity(), lost) + " (--force leaves them out).");
      return std::nullopt;
    }
    session.Warn(CountText(lost) + (lost == 1 ? " byte" : " bytes") + " of " + InputName(path) + " beyond the " +
                 PartName(session.Capacity()) + " are left out (--force).");
  }
  return std::move(outcome->image);
}

bool SaveImage(TCliSession& session, const TEpromBuffer& image, const std::string& path) {
  if (IsStandardStream(path)) {
    const std::string bytes = ImageFileContent(image, ifRaw);
    // RunCli checks that it all reached standard output.
    session.Env().out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
  }
  // What went to standard output before stays before the image, should path be it.
  session.Env().out.flush();
  const TFailure failure = WriteImageOutput(path, image);
  if (failure.Failed()) session.ReportFailure(CannotSaveImage, failure);
  return !failure.Failed();
}
