// What the status line beside the menu says after a file or chip command.
#pragma once

#include <string>

#include "atom_decoder.h"
#include "image_layout.h"
#include "job_progress.h"

// "Opened board.hex (HAT+ layout, 4 atoms) — Atoms > Decode image shows its atoms".
std::string OpenedStatus(const std::string& path, const TDecodedImage& decoded);
// "Saved board.hex".
std::string SavedStatus(const std::string& path);
// "Imported H02.txt as a HAT+ image".
std::string ImportedStatus(const std::string& path, TImageLayout layout);
// "Exported settings to board.txt".
std::string ExportedStatus(const std::string& path);
// "Flash Eeprom: 3 pages written and verified (96 bytes, 0x0000–0x005F)."
std::string JobStatus(TJobKind kind, const std::string& said);
// "HAT+ layout, 4 atoms" or "no HAT data".
std::string ImageSummary(const TDecodedImage& decoded);
