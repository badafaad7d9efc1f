// Reads arbitrary settings texts. The first input byte picks the layout (HAT or
// HAT+), the rest is the text. Every text that builds goes round once more:
// its image written as settings text builds the same bytes again, and that
// image's text is the same text.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "part_sizes.h"
#include "settings_text_reader.h"
#include "settings_text_writer.h"
#include "uuid_text.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}

const uint32_t Capacity = CapacityBytes[CapacityBytes.size() - 1];

TSettingsImage Built(const std::string& text, TImageLayout layout, const std::vector<TSettingsFile>& files) {
  TSettingsSources sources;
  sources.text = text;
  sources.layout = layout;
  sources.freshUuid = *ParseUuidText("01234567-89ab-4def-8123-456789abcdef");
  for (const TSettingsFile& file : files) sources.dtFile = file.bytes;
  return BuildSettingsImage(sources, Capacity);
}

TSettingsText Written(const std::vector<uint8_t>& bytes) {
  TEpromBuffer image(Capacity, 0xFF);
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return WriteSettingsText(image, "fuzz", "fuzz.txt");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TImageLayout layout = data[0] % 2 ? ilHat : ilHatPlus;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const TSettingsImage first = Built(text, layout, {});
  Require(first.failure.Failed() == first.bytes.empty());
  if (first.failure.Failed()) return 0;
  // Whatever the reader builds, the writer writes, in the same layout.
  const TSettingsText written = Written(first.bytes);
  Require(written.failure.empty());
  Require(written.layout == layout);
  const TSettingsImage second = Built(written.text, layout, written.files);
  Require(!second.failure.Failed() && second.bytes == first.bytes);
  Require(Written(second.bytes).text == written.text);
  return 0;
}
