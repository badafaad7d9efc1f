// Loads arbitrary files into an image of every capacity. The first input byte picks
// the capacity, the rest is the file. A failed load must leave every byte as it was
// and give no warning; a load that warns is no failure; one that says it loaded
// nothing must have changed nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

namespace {
// An in-memory file, so that each run costs no disk traffic.
const int FileFd = memfd_create("fuzz.hex", MFD_CLOEXEC);
const std::string FilePath = "/proc/self/fd/" + std::to_string(FileFd);

// Chip contents in which a stored byte nearly always shows; made once, as the
// fuzzer instruments loops in this file.
const std::vector<TEpromBuffer> Patterns = [] {
  std::vector<TEpromBuffer> patterns;
  for (uint32_t size : CapacityBytes) {
    TEpromBuffer pattern(size);
    for (uint32_t i = 0; i < size; ++i) pattern[i] = static_cast<uint8_t>(i * 7);
    patterns.push_back(std::move(pattern));
  }
  return patterns;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (ftruncate(FileFd, 0) != 0 || pwrite(FileFd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1))
    std::abort();
  const auto capacity = static_cast<TEpromCapacity>(data[0] % CapacityBytes.size());
  auto chip = TSim24Cxx::For(capacity);
  chip->Memory() = Patterns[capacity];
  THat_eeprom_ctlr ctlr(capacity, TChipPlace{}, chip, chip->Clock());
  ctlr.Init();

  ctlr.LoadHexFile(FilePath);
  const TEpromBuffer& image = *ctlr.Buffer();
  if (image.size() != CapacityBytes[capacity]) std::abort();
  const std::vector<std::string>& warnings = ctlr.LastWarnings();
  if (ctlr.LastError().empty()) {
    if (ctlr.LastFailureKind() != TFailureKind::None || !ctlr.LastErrorDetail().empty()) std::abort();
    for (const std::string& warning : warnings)
      if (warning.find("nothing was loaded") != std::string::npos && (warnings.size() != 1 || image != chip->Memory()))
        std::abort();
    return 0;
  }
  if (ctlr.LastError() != msg::LoadHexFile || ctlr.LastFailureKind() != TFailureKind::FormatError ||
      ctlr.LastErrorDetail().rfind(FilePath + ": line ", 0) != 0 || !warnings.empty())
    std::abort();
  if (image != chip->Memory()) std::abort();
  return 0;
}
