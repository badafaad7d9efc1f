// SHA digests through GLib's checksums.
#pragma once

#include <glib.h>

#include <cstdint>
#include <string>
#include <vector>

// The digest's bytes, and as lower-case hex.
std::vector<uint8_t> DigestBytes(GChecksumType type, const uint8_t* data, size_t size);
std::string DigestHex(GChecksumType type, const uint8_t* data, size_t size);
