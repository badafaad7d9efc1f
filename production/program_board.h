// One board of a production run: its serial, MACs and UUID from the registry,
// the image made its own, the write-protect line driven only around the flash
// and its verify, and the result recorded before the next board.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "chip_job.h"
#include "gpio_lines.h"
#include "hat_eeprom_ctlr.h"
#include "production_registry.h"
#include "write_protect.h"

// Where a board's own custom atom comes from: a template's text or a command.
struct TCustomAtomSource {
  std::string templateText;  // used when not empty
  std::string command;       // else this, when not empty
  std::optional<uint16_t> index;  // the custom atom it replaces, or appended
  bool Any() const { return !templateText.empty() || !command.empty(); }
};

// What every board of a run shares.
struct TBoardPlan {
  TAllocationRequest allocation;
  TCustomAtomSource custom;
  std::optional<TWriteProtectLine> writeProtect;
  std::shared_ptr<TGpioLines> gpio;  // needed with writeProtect
  TLayoutFamily fallback = TLayoutFamily::Classic;
};

struct TBoardOutcome {
  bool allocated = false;  // board holds what the registry gave it
  TBoardRecord board;
  std::string uuidText;    // as the image's layout shows it
  bool passed = false;
  // Empty when the flash itself failed (the controller says why); else why the
  // board could not be programmed or recorded.
  std::string failure;
  // The failure would come back on every board: the run stops here.
  bool stopRun = false;
};

// Programs image onto the chip as the registry's next board. The registry
// records the board as failed whenever it was allocated and not programmed.
TBoardOutcome ProgramBoard(THat_eeprom_ctlr& ctlr, const TEpromBuffer& image, TProductionRegistry& registry,
                           const TBoardPlan& plan, TChipJob& job);
