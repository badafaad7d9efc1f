// What a failed device step was, as a failure value: its cause in words, the
// device, the address and the OS error, and the hints that fit.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "chip_place.h"
#include "failure.h"
#include "part_sizes.h"

TFailure OpenFailure(const std::string& path, int error);
// chipAddress: the address that could not be selected (one of a 24C16's eight).
TFailure BindFailure(const TChipPlace& place, int chipAddress, int error);
// A part that cannot sit at place's address.
TFailure BaseAddressConflict(const TChipPlace& place, TEpromCapacity part);
// place: with the chip address in use. direction is "read" or "write"; result is
// what the call returned (-errno or a short count).
TFailure TransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                         ssize_t result);
// refused: a read refused at the chip address of the part's upper block, after the
// first answered. Says so, and that the part may be smaller.
TFailure MissingUpperBlock(TFailure refused, TEpromCapacity part);
// The transfer after a write was refused (error) until the wait for the write cycle ran out.
TFailure UnfinishedWriteCycle(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                              int error);
// The same, with no transfer after the write: writeAddress is where the write went.
TFailure UnfinishedLastWrite(const TChipPlace& place, uint32_t writeAddress, int error);
// A chip at place answering at 0x54 to 0x57 as a 24C16 does, with another part
// chosen (kind Declined: the question below was answered no).
TFailure BlockAddressedPart(const TChipPlace& place);
// Whether to go on as chosen all the same.
std::string BlockAddressedQuestion(TEpromCapacity chosen);
// Page writes of pageBytes on a part sold with smaller pages only (kind Declined:
// the question below was answered no); the hint names the part's largest page.
TFailure PageLargerThanPart(const TChipPlace& place, TEpromCapacity part, uint32_t pageBytes);
// Whether to write pages of that size all the same.
std::string PageLargerThanPartQuestion(TEpromCapacity part, uint32_t pageBytes);
// "I2C bus 0 is not there: ...": what EnableBus advises for the device at path;
// busNineSetting, where bus 9 is advised, names the setting that chooses it.
std::string EnableBusText(const std::string& path, const std::string& busNineSetting = "");
// The kernel's name of the client at address on the device's bus ("0-0050"), or
// empty for a device that is not /dev/i2c-N.
std::string ClientName(const std::string& path, int address);
