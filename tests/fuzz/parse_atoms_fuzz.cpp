// Decodes arbitrary images of every capacity. The first input byte picks the
// capacity, the rest is the chip's content from address 0; the remainder is blank.
#include <algorithm>
#include <cstdlib>

#include "hat_eeprom_ctlr.h"
#include "sim_24cxx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto capacity = static_cast<TEpromCapacity>(data[0] % CapacityBytes.size());
  auto chip = TSim24Cxx::For(capacity);
  std::copy_n(data + 1, std::min(size - 1, chip->Memory().size()), chip->Memory().begin());

  THat_eeprom_ctlr ctlr(capacity, TChipPlace{}, chip, chip->Clock());

  ctlr.Init();  // reads the chip and decodes it
  const TEpromBuffer& image = *ctlr.Buffer();
  if (image != chip->Memory()) std::abort();
  if (!ctlr.LastError().empty() && ctlr.LastError() != msg::ParseAtoms) std::abort();
  // The payload operations rely on every recorded custom atom lying wholly inside the image.
  for (const TheaCustom& custom : ctlr.Atoms().customs) {
    const uint64_t end = static_cast<uint64_t>(custom.position) + custom.dlen;
    if (custom.position < HeaderBytes + AtomHeaderBytes || custom.dlen < 2 || end > image.size() ||
        custom.data.size() != custom.dlen - 2)
      std::abort();
  }
  return 0;
}
