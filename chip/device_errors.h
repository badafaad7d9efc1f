// Texts that say why a device step failed and what the user can do about it,
// and the questions a chip operation asks.
#pragma once

#include <cstdint>
#include <optional>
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
// A read refused at place, the chip address of the part's upper block, after the first answered.
std::string DescribeMissingUpperBlock(const TChipPlace& place, TEpromCapacity part);
// The transfer after a write was refused (error) until the wait for the write cycle ran out.
std::string DescribeUnfinishedWriteCycle(const TChipPlace& place, const char* direction, uint32_t address,
                                         size_t count, int error);
// The same, with no transfer after the write: writeAddress is where the write went.
std::string DescribeUnfinishedLastWrite(const TChipPlace& place, uint32_t writeAddress, int error);
// pageBytes: the page writes' size; wrappedPage: the smaller page the chip's
// contents show it has, when they do.
std::string DescribeVerifyFailure(uint32_t firstAddress, uint8_t wrote, uint8_t read, uint32_t differing,
                                  TEpromCapacity chosen, uint32_t pageBytes, std::optional<uint32_t> wrappedPage);
// What a write sequence did to the chip: " The chip was changed: ..." or " ... not changed."
std::string DescribeChange(const TWriteTally& tally);
// operation: "flash" or "erase", stopped when asked to.
std::string DescribeStoppedWrite(const char* operation, const TWriteTally& tally);
std::string DescribeStoppedRead();
// The chip holds a smaller part's contents, repeated: flashing the chosen part's image would wrap.
std::string WrapQuestion(TEpromCapacity seen, TEpromCapacity chosen);
std::string DescribeDeclinedWrap();
