// Whether the chip at a place is a 24C16, found without writing a byte: a
// two-byte address write would put its low byte into a 24C16 as data.
#pragma once

#include "i2c_device.h"

// The first of the four addresses only a 24C16 fills: stackable HAT+ boards use
// 0x50 to 0x53, and a single HAT just 0x50.
constexpr int BlockOnlyFirst = 0x54;
constexpr int BlockOnlyLast = 0x57;

// True when every address from 0x54 to 0x57 other than chosenAddress takes a
// one-byte read with no address before it (a read changes no byte). Binds fd to
// those addresses: the caller binds it again. False at once for a chosenAddress
// outside 0x50 to 0x57, where no 24C16 can sit.
bool AnswersLikeA24C16(TI2cDevice& device, int fd, int chosenAddress);
