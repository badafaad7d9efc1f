/*
 * Drives the WP line low to unprotect, or high when activeLow is set.
 */
#include "write_protect.h"

std::unique_ptr<TGpioHold> Unprotect(TGpioLines& lines, const TWriteProtectLine& wp) {
  return lines.DriveOutput(wp.line, wp.activeLow ? 1 : 0);
}
