// Texts that say why a device step failed and what the user can do about it,
// and the questions a chip operation asks.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "chip_place.h"
#include "hat_types.h"
#include "write_tally.h"

std::string DescribeOpenFailure(const std::string& path, int error);
// chipAddress: the address that could not be selected (one of a 24C16's eight).
std::string DescribeBindFailure(const TChipPlace& place, int chipAddress, int error);
// A part that cannot sit at place's address.
std::string DescribeBaseAddressConflict(const TChipPlace& place, TEpromCapacity part);
// place: with the chip address in use. direction is "read" or "write"; result is
// what the call returned (-errno or a short count).
std::string DescribeTransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                                    ssize_t result);
// The transfer after a write was refused (error) until the wait for the write cycle ran out.
std::string DescribeUnfinishedWriteCycle(const TChipPlace& place, const char* direction, uint32_t address,
                                         size_t count, int error);
// The same, with no transfer after the write: writeAddress is where the write went.
std::string DescribeUnfinishedLastWrite(const TChipPlace& place, uint32_t writeAddress, int error);
std::string DescribeVerifyFailure(uint32_t firstAddress, uint8_t wrote, uint8_t read, uint32_t differing,
                                  TEpromCapacity chosen);
// What the chip read back holds against what it held before: changed bytes of it.
std::string DescribeHeldChange(uint32_t changedBytes);
// A chip answering at 0x54 to 0x57 as a 24C16 does, with chosen (another part) set.
std::string DescribeBlockAddressedPart();
std::string BlockAddressedQuestion(TEpromCapacity chosen);
// What a write sequence did to the chip: " The chip was changed: ..." or " ... not changed."
std::string DescribeChange(const TWriteTally& tally);
// operation: "flash" or "erase", stopped when asked to.
std::string DescribeStoppedWrite(const char* operation, const TWriteTally& tally);
std::string DescribeStoppedRead();
// The chip holds a smaller part's contents, repeated: flashing the chosen part's image would wrap.
std::string WrapQuestion(TEpromCapacity seen, TEpromCapacity chosen);
std::string DescribeDeclinedWrap();
