// What the window says while a chip job runs and after it ends.
#pragma once

#include <cstdint>
#include <string>

#include "chip_place.h"
#include "hat_types.h"
#include "job_progress.h"
#include "production_run.h"
#include "write_tally.h"

// "Flash Eeprom": the job's menu item.
std::string CommandName(TJobKind kind);
// What a screen reader calls the progress bar: "Flash progress".
std::string ProgressName(TJobKind kind);
// "Writing 1,024 of 4,096 bytes".
std::string ProgressText(const TJobProgress& progress);
// How far the whole job is, 0 to 1; it never goes back as the phases follow each other.
double ProgressFraction(TJobKind kind, const TJobProgress& progress);
// The line under "Done": what the flash or the erase did to the chip.
std::string DoneDetail(TJobKind kind, const TWriteTally& tally);
// What a flash is about to change, under its question: "On /dev/i2c-0 at 0x50,
// 3 pages of 32 bytes differ, 0x0000–0x005F; the rest of the chip stays as it is."
std::string FlashChangeText(const TChipPlace& place, uint32_t pageBytes, const TWriteTally& planned);
// "Erase the whole 24C32 on /dev/i2c-0 at 0x50?"
std::string EraseQuestion(TEpromCapacity capacity, const TChipPlace& place);
// The box after a flash or erase that was stopped.
std::string StoppedText(TJobKind kind);
// Asked when the window is closed while a job runs.
std::string QuitQuestion(TJobKind kind);
// The status beside the menu after "Program next board".
// "Board ACME-000041 written and verified; 3 good, 1 failed"; a board that
// passed but that the registry could not take is counted apart.
std::string BoardStatusText(const std::string& serial, bool passed, bool recorded, const TProductionCounts& counts);
