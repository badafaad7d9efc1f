// A station of the race test: "race REGISTRY STATION N" programs N boards on
// paper, taking a serial and MACs for each from the registry and recording
// every fifth as failed; "check REGISTRY TOTAL" says whether the registry holds
// TOTAL boards with every serial, MAC and UUID given once, none skipped.
#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "production_registry.h"
#include "uuid_source.h"

namespace {
constexpr const char* MacBlock = "02:00:00:00:00:00/32";
constexpr unsigned MacsPerBoard = 3;

int Race(const std::string& where, const std::string& station, int boards) {
  auto registry = OpenRegistry(where);
  TAllocationRequest request;
  std::string failure;
  request.serialFormat = *TSerialFormat::Parse("RACE-{:05}", failure);
  request.macBlock = ParseMacBlock(MacBlock, failure);
  request.macsPerBoard = MacsPerBoard;
  request.freshUuid = [] { return SystemUuid(); };
  request.station = station;
  for (int i = 1; i <= boards; ++i) {
    const TBoardRecord board = registry->Allocate(request);
    registry->Finish(board.id, {i % 5 == 0 ? "failed" : "passed", "", std::string(64, '0'), "", 0, ""});
  }
  return 0;
}

int Check(const std::string& where, size_t total) {
  const std::vector<TBoardRecord> boards = OpenRegistry(where)->Boards();
  std::set<int64_t> numbers;
  std::set<std::string> serials, uuids, macs, stations;
  for (const TBoardRecord& b : boards) {
    numbers.insert(b.serialNumber.value_or(-1));
    serials.insert(b.serial);
    uuids.insert(b.uuid);
    stations.insert(b.station);
    macs.insert(b.macs.begin(), b.macs.end());
  }
  const bool contiguous = !numbers.empty() && *numbers.begin() == 1 && *numbers.rbegin() == int64_t(total);
  const bool good = boards.size() == total && numbers.size() == total && serials.size() == total &&
                    uuids.size() == total && macs.size() == total * MacsPerBoard && contiguous;
  std::cout << boards.size() << " boards, " << serials.size() << " serials, " << uuids.size() << " UUIDs, "
            << macs.size() << " MACs from " << stations.size() << " stations" << std::endl;
  return good ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "race" && argc == 5) return Race(argv[2], argv[3], std::stoi(argv[4]));
    if (mode == "check" && argc == 4) return Check(argv[2], std::stoul(argv[3]));
  } catch (const TRegistryError& error) {
    std::cerr << "registry_racer: " << error.what() << std::endl;
    return 1;
  }
  std::cerr << "usage: registry_racer race REGISTRY STATION N | check REGISTRY TOTAL" << std::endl;
  return 2;
}
