// Fresh UUIDs from the operating system.
#pragma once

#include "hat_types.h"

constexpr const char* KernelUuidPath = "/proc/sys/kernel/random/uuid";

// The UUID the kernel makes on each read of uuidPath; when that cannot be read
// or does not hold a UUID, one from 16 bytes of getrandom().
TGUID SystemUuid(const char* uuidPath = KernelUuidPath);
