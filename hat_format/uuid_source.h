// Fresh UUIDs from the operating system.
#pragma once

#include <array>
#include <cstdint>

#include "hat_types.h"

constexpr const char* KernelUuidPath = "/proc/sys/kernel/random/uuid";

// The UUID the kernel makes on each read of uuidPath; when that cannot be read
// or does not hold a UUID, one from 16 bytes of getrandom().
TGUID SystemUuid(const char* uuidPath = KernelUuidPath);

// 16 random bytes as an RFC 4122 random UUID: version 4, variant 10xx.
TGUID RandomUuid(const std::array<uint8_t, 16>& bytes);
