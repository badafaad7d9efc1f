// What the window says while a chip job runs and after it ends.
#pragma once

#include <cstdint>
#include <string>

#include "job_progress.h"
#include "production_run.h"
#include "write_tally.h"

// What a screen reader calls the progress bar: "Flash progress".
std::string ProgressName(TJobKind kind);
// "Writing 1,024 of 4,096 bytes".
std::string ProgressText(const TJobProgress& progress);
// How far the whole job is, 0 to 1; it never goes back as the phases follow each other.
double ProgressFraction(TJobKind kind, const TJobProgress& progress);
// The line under "Done": how much of the chip was written.
std::string DoneDetail(const TWriteTally& tally);
// The box after a flash or erase that was stopped.
std::string StoppedText(TJobKind kind);
// Asked when the window is closed while a job runs.
std::string QuitQuestion(TJobKind kind);
// The status beside the menu after "Program next board".
// "Board ACME-000041 written and verified; 3 good, 1 failed"; a board that
// passed but that the registry could not take is counted apart.
std::string BoardStatusText(const std::string& serial, bool passed, bool recorded, const TProductionCounts& counts);
