/*
 * Turns a board record into the separate text fields of one CSV row; the registry's Finish also
 * stores seconds through SecondsText, so its rows keep three decimals too.
 */
#include "registry_csv.h"

#include <charconv>

#include "option_names.h"

std::string SecondsText(double seconds) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
  return std::string(text, written.ptr);
}

std::vector<std::string> BoardCsvFields(const TBoardRecord& b) {
  // Address 0, the record's default, gives an empty field.
  return {b.time,
          b.uuid,
          b.result,
          b.serial,
          MacListText(b.macs),
          b.station,
          b.operatorName,
          b.device,
          b.address ? EepromAddressText(b.address) : "",
          b.reason,
          b.imageSha256,
          b.readBackSha256,
          SecondsText(b.seconds),
          b.note};
}
