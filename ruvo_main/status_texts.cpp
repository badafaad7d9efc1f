/*
 * Builds the sentences the status line shows after a file or chip command. Paths are cut to their
 * file name, and an opened image gets a short summary of its layout and atom count.
 */
#include "status_texts.h"

#include <filesystem>

#include "job_texts.h"

namespace {
// "images/board.hex" gives "board.hex"; a path ending in a slash gives an empty name.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }
}  // namespace

std::string ImageSummary(const TDecodedImage& decoded) {
  if (decoded.headerState != THeaderState::HatImage) return "no HAT data";
  const size_t atoms = decoded.entries.size();
  // One entry reads "1 atom"; none reads "0 atoms".
  return LayoutText(LayoutOf(decoded)) + ", " + std::to_string(atoms) + (atoms == 1 ? " atom" : " atoms");
}

std::string OpenedStatus(const std::string& path, const TDecodedImage& decoded) {
  const std::string opened = "Opened " + FileName(path) + " (" + ImageSummary(decoded) + ")";
  // Open shows the dump alone: the atom pages wait for a decode.
  return decoded.headerState == THeaderState::HatImage ? opened + " — Atoms > Decode image shows its atoms" : opened;
}

std::string SavedStatus(const std::string& path) { return "Saved " + FileName(path); }

std::string ImportedStatus(const std::string& path, TImageLayout layout) {
  return "Imported " + FileName(path) + " as a " + LayoutWord(layout) + " image";
}

std::string ExportedStatus(const std::string& path) { return "Exported settings to " + FileName(path); }

std::string JobStatus(TJobKind kind, const std::string& said) { return CommandName(kind) + ": " + said; }
