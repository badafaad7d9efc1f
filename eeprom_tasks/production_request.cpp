// The production request's bounds and forms, the one place they are written.
#include <cstdint>

#include "board_command.h"
#include "libpq_library.h"
#include "mac_block.h"
#include "production_registry.h"
#include "production_run.h"
#include "serial_format.h"
#include "server_url.h"
#include "uuid_text.h"

namespace {
// Checks the plain values of a production request one after another and returns the first problem,
// or nullopt when the request can be run. The small helpers build the problems, each naming its
// field so that a front end can word it. What the parsers return is dropped here: AllocationOf and
// PlanOf parse the same texts again and dereference most results unchecked, so whatever passes
// here must parse there too.
constexpr int64_t MostSerial = INT32_MAX;
constexpr int64_t MostMacsPerBoard = 0xFFFF;
constexpr int64_t MostCustomIndex = 0xFFFE;  // an atom count is 16 bits, the vendor atom among them
constexpr int64_t MostSettleMs = 10000;
constexpr int64_t MostCustomSeconds = 3600;

// Both bounds are allowed values. A settle time of 10001 gives: "10001" is no settle time in
// milliseconds: give 0 to 10000.
std::optional<TRequestProblem> OutOf(TRequestField field, int64_t value, const char* what, int64_t least,
                                     int64_t most) {
  if (value >= least && value <= most) return std::nullopt;
  return TRequestProblem{field, TRequestProblemKind::BadValue,
                         "\"" + std::to_string(value) + "\" is no " + what + ": give " + std::to_string(least) +
                             " to " + std::to_string(most) + ".",
                         field};
}

TRequestProblem Needs(TRequestField field, TRequestField other) {
  return {field, TRequestProblemKind::Needs, "", other};
}

// other only has meaning with Needs and OneOf, so it just repeats field here.
TRequestProblem BadValue(TRequestField field, std::string detail) {
  return {field, TRequestProblemKind::BadValue, std::move(detail), field};
}
}  // namespace

std::optional<TRequestProblem> CheckProductionRequest(const TProductionRequest& r) {
  // Scanned serials are not counted up from a start, so serialStart is then left unchecked.
  if (!r.serialsScanned)
    if (auto p = OutOf(TRequestField::SerialStart, r.serialStart, "serial number", 0, MostSerial)) return p;
  std::string why;
  // Unlike the optional texts below, an empty format is parsed too, because AllocationOf
  // dereferences the result in every run.
  if (!TSerialFormat::Parse(r.serialFormat, why)) return BadValue(TRequestField::SerialFormat, why);
  if (!r.macBlock.empty() && !ParseMacBlock(r.macBlock, why)) return BadValue(TRequestField::MacBlock, why);
  if (r.macsPerBoard) {
    // Tested before the range, so a count without a block is reported as Needs even when the
    // number is bad as well.
    if (r.macBlock.empty()) return Needs(TRequestField::MacsPerBoard, TRequestField::MacBlock);
    if (auto p = OutOf(TRequestField::MacsPerBoard, *r.macsPerBoard, "count of addresses", 1, MostMacsPerBoard))
      return p;
  }
  if (!r.uuidNamespace.empty() && !ParseUuidText(r.uuidNamespace))
    return BadValue(TRequestField::UuidNamespace, "\"" + r.uuidNamespace + "\" is no UUID.");
  // With both given, CustomAtom would use the template's text and silently ignore the command.
  if (!r.customTemplate.empty() && !r.customCommand.empty())
    return TRequestProblem{TRequestField::CustomTemplate, TRequestProblemKind::OneOf, "", TRequestField::CustomCommand};
  if (r.customIndex) {
    if (r.customTemplate.empty() && r.customCommand.empty())
      return Needs(TRequestField::CustomIndex, TRequestField::CustomTemplate);
    // The upper bound also keeps PlanOf's cast to uint16_t exact: 65536 would wrap to 0 and
    // replace another atom.
    if (auto p = OutOf(TRequestField::CustomIndex, *r.customIndex, "atom number", 0, MostCustomIndex)) return p;
  }
  if (r.customTimeout) {
    // The limit applies to a command alone, so one given with a template is refused too.
    if (r.customCommand.empty()) return Needs(TRequestField::CustomTimeout, TRequestField::CustomCommand);
    if (auto p = OutOf(TRequestField::CustomTimeout, *r.customTimeout, "time limit in seconds", 1, MostCustomSeconds))
      return p;
  }
  if (!r.onBoardCommand.empty()) {
    std::string split;
    const auto words = BoardCommandWords(r.onBoardCommand, split);
    // Refuses a text that cannot be split as well as one that splits into no words; the reason is
    // added only when split holds one.
    if (!words || words->empty())
      return BadValue(TRequestField::OnBoardCommand,
                      "\"" + r.onBoardCommand + "\" is no command" + (split.empty() ? "" : ": " + split) + ".");
  }
  if (r.onBoardTimeout) {
    if (r.onBoardCommand.empty()) return Needs(TRequestField::OnBoardTimeout, TRequestField::OnBoardCommand);
    if (auto p = OutOf(TRequestField::OnBoardTimeout, *r.onBoardTimeout, "time limit in seconds", 1, MostCustomSeconds))
      return p;
  }
  if (!r.wpLine.empty() && !ParseGpioLineSpec(r.wpLine))
    return BadValue(TRequestField::WriteProtectLine,
                    "\"" + r.wpLine +
                        "\" is no GPIO line: give a name such as GPIO26, or CHIP:OFFSET such as gpiochip0:26.");
  // Refused unread: its own text may be all that shows the password. Without
  // the PostgreSQL client, opening the registry says so.
  if (r.registry && IsServerRegistry(*r.registry) && LibpqLoads() && !ParseServerUrl(*r.registry))
    return BadValue(TRequestField::Registry, UnparsedUrlText);
  if (auto p = OutOf(TRequestField::Settle, r.settle.count(), "settle time in milliseconds", 0, MostSettleMs))
    return p;
  // There is no upper bound, and nullopt passes: the run then goes on until stopped.
  if (r.count && *r.count < 1)
    return BadValue(TRequestField::Count, "\"" + std::to_string(*r.count) + "\" is no number of boards: give 1 or more.");
  // Last: the window checks its settings without an image.
  if (const TFailure refused = BoardImageFailure(r.image, r.fallback); refused.Failed())
    return BadValue(TRequestField::Image, refused.detail);
  return std::nullopt;
}
