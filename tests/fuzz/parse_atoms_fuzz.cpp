// Decodes arbitrary images of every capacity. The first input byte picks the
// capacity and the fallback layout, the rest is the image from address 0; the
// remainder is blank.
#include <algorithm>
#include <cstdlib>

#include "atom_decoder.h"
#include "atom_report.h"
#include "part_sizes.h"
#include "rebuild_losses.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t capacity = CapacityBytes[data[0] % CapacityBytes.size()];
  const TLayoutFamily fallback = (data[0] / CapacityBytes.size()) % 2 ? TLayoutFamily::Platform : TLayoutFamily::Classic;
  TEpromBuffer image(capacity, 0xFF);
  std::copy_n(data + 1, std::min<size_t>(size - 1, capacity), image.begin());

  const TDecodedImage d = DecodeImage(image, fallback);

  // Every recorded atom lies wholly inside the image, right after the one before.
  uint64_t next = HeaderBytes;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const TAtomEntry& e = d.entries[i];
    Require(e.index == i && e.offset == next && e.dlen >= 2 && uint64_t{e.offset} + 8 + e.dlen <= image.size());
    Require(e.dataOffset == e.offset + AtomHeaderBytes && e.dataBytes == e.dlen - 2);
    Require(e.check != TCrcCheck::Bad || (e.storedCrc != e.arcCrc && e.storedCrc != e.classicCrc));
    next = e.End();
  }
  // The payload operations rely on every custom atom lying wholly inside the image.
  for (const TheaCustom& custom : d.atoms.customs) {
    const uint64_t end = uint64_t{custom.position} + custom.dlen;
    Require(custom.position >= HeaderBytes + AtomHeaderBytes && custom.dlen >= 2 && end <= image.size() &&
            custom.data.size() == custom.dlen - 2);
  }
  // Strings never reach past their atom.
  Require(d.atoms.vendor.vstr.size() <= d.atoms.vendor.vslen && d.atoms.vendor.pstr.size() <= d.atoms.vendor.pslen);
  const bool truncated = std::any_of(d.problems.begin(), d.problems.end(),
                                     [](const TImageProblem& p) { return p.kind == TProblemKind::Truncated; });
  Require(truncated == !d.failure.empty());
  if (d.headerState != THeaderState::HatImage) Require(d.entries.empty() && d.problems.empty());

  Require(AtomRows(d).size() == d.entries.size());
  Require(!ProblemLines(d).empty() && !LayoutLine(d).empty());
  HeaderStateText(d, TBytesOf::Image);
  ValidateDropQuestion(d, TImageContent{});
  return 0;
}
