/*
 * Turns ISO 8601 text into Unix seconds and tests registry rows against an export filter. Matches
 * rejects a row at the first condition that fails, and an unset field rejects nothing.
 */
#include "board_filter.h"

#include <glib.h>

#include <memory>

namespace {
using TDateTime = std::unique_ptr<GDateTime, decltype(&g_date_time_unref)>;

TDateTime Owned(GDateTime* time) { return TDateTime(time, &g_date_time_unref); }

// Serials of one format compare by length, then text: ACME-9 before ACME-10.
bool SerialBefore(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}
}  // namespace

std::optional<int64_t> ParseIsoTime(const std::string& text, bool end) {
  // "2026-12-21" becomes "2026-12-21T00:00:00", since GLib's parser wants a time part.
  const bool dateAlone = text.size() == 10 && text.find('T') == std::string::npos;
  const std::string full = dateAlone ? text + "T00:00:00" : text;
  GTimeZone* local = g_time_zone_new_local();
  const TDateTime time = Owned(g_date_time_new_from_iso8601(full.c_str(), local));
  g_time_zone_unref(local);
  if (!time) return std::nullopt;
  const int64_t seconds = g_date_time_to_unix(time.get());
  if (!end) return seconds;
  if (!dateAlone) return seconds + 1;  // the whole second named
  // A calendar day, not 86400 seconds: where clocks change, a local day can last 23 or 25 hours.
  const TDateTime next = Owned(g_date_time_add_days(time.get(), 1));
  return g_date_time_to_unix(next.get());
}

bool TBoardFilter::Matches(const TBoardRecord& b) const {
  if (since || until) {
    const std::optional<int64_t> at = ParseIsoTime(b.time, false);
    // Once either bound is set, a row whose time cannot be parsed is left out.
    if (!at || (since && *at < *since) || (until && *at >= *until)) return false;
  }
  if (station && b.station != *station) return false;
  if (result && b.result != *result) return false;
  if (serialFrom && !serialTo && b.serial != *serialFrom) return false;
  // Both ends belong to the range: ACME-9 to ACME-12 takes ACME-9, ACME-10 and ACME-12.
  if (serialFrom && serialTo && (SerialBefore(b.serial, *serialFrom) || SerialBefore(*serialTo, b.serial)))
    return false;
  return true;
}
