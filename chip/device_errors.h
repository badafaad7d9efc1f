// Texts that say why a device step failed and what the user can do about it.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "chip_place.h"
#include "write_tally.h"

std::string DescribeOpenFailure(const std::string& path, int error);
std::string DescribeBindFailure(const std::string& path, int address, int error);
// direction is "read" or "write"; result is what the call returned (-errno or a short count).
std::string DescribeTransferFailure(const TChipPlace& place, const char* direction, uint32_t address, size_t count,
                                    ssize_t result);
std::string DescribeVerifyFailure(uint32_t firstAddress, uint8_t wrote, uint8_t read, uint32_t differing);
// What a failed write sequence did to the chip: " The chip was changed: ..." or " ... not changed."
std::string DescribeChange(const TWriteTally& tally);
