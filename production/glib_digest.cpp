/*
 * Runs a GLib checksum over the data once per call and copies the result out before the checksum
 * is freed.
 */
#include "glib_digest.h"

#include <memory>

namespace {
using TChecksum = std::unique_ptr<GChecksum, decltype(&g_checksum_free)>;

TChecksum Summed(GChecksumType type, const uint8_t* data, size_t size) {
  TChecksum sum(g_checksum_new(type), &g_checksum_free);
  g_checksum_update(sum.get(), data, static_cast<gssize>(size));
  return sum;
}
}  // namespace

std::vector<uint8_t> DigestBytes(GChecksumType type, const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(g_checksum_type_get_length(type)));
  // Goes in as the room in the buffer and comes back as the number of bytes written.
  gsize length = bytes.size();
  g_checksum_get_digest(Summed(type, data, size).get(), bytes.data(), &length);
  bytes.resize(length);
  return bytes;
}

std::string DigestHex(GChecksumType type, const uint8_t* data, size_t size) {
  // The hex text belongs to the checksum, which lives until the end of this statement; the
  // returned string is a copy.
  return g_checksum_get_string(Summed(type, data, size).get());
}
