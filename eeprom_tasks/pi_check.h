// Did the Pi take this board? What the firmware published at boot
// (/proc/device-tree/hat) against the chip's or a file's image, field by field,
// and the overlay the firmware would load for it against the image's own.
#pragma once

#include "atom_report.h"
#include "check_lines.h"
#include "hat_types.h"
#include "image_layout.h"
#include "system_root.h"

struct TPiCheckRequest {
  TSystemRoot root;  // every file read is under it
  TEpromBuffer image;
  TBytesOf of = TBytesOf::Chip;  // whose bytes image holds: the chip's, or a file's
  TLayoutFamily fallback = TLayoutFamily::Classic;  // for an image no CRC places
  int address = 0x50;  // the chip's; the firmware reads only the one at 0x50
};

// passed: the node is there, every field matches and the firmware would load
// the image's own overlay; not when a step could not tell (a warning: no boot
// partition to look in, a HAT map that cannot be read).
TCheckReport CheckPi(const TPiCheckRequest& request);
