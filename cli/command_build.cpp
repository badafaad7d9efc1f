// build -o FILE --vendor --product --product-id --product-version [--uuid]
// [--dt FILE] [--custom FILE]...: a new image in the chosen layout.
#include <algorithm>
#include <ostream>

#include "command_options.h"
#include "exit_status.h"
#include "image_builder.h"
#include "image_files.h"
#include "integer_text.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
// The number of a --product-id or --product-version, in the window's number forms and range.
std::optional<uint16_t> FieldNumber(TCliSession& session, const char* option, const std::string& text) {
  const TFieldNumber number = ReadFieldNumber(text);
  if (number.problem == TFieldNumber::None) return number.value;
  session.UsageError("build", std::string("--") + option + ": " + number.text);
  return std::nullopt;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
}  // namespace

int RunBuild(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> output, vendor, product, productId, productVersion, uuidText, deviceTree;
  std::vector<std::string> customs;
  TCommandOptions options(
      command,
      "Builds a new image in the layout chosen with --layout: the header, the vendor atom, a GPIO map (not in "
      "HAT+), then the device tree and the custom atoms given, with the layout's CRCs and 0xFF after them. "
      "Numbers take the window's forms: 10, $0A, 0x0A, %1010, &12, -1. Without --uuid a fresh one is made; the "
      "UUID is printed unless the image goes to standard output.");
  options.Value("output", 'o', "FILE", "Where the image goes (.eep, .bin: raw, else Intel HEX; - for raw on standard output)",
                output);
  options.Value("vendor", 0, "TEXT", "The vendor, at most 255 bytes", vendor);
  options.Value("product", 0, "TEXT", "The product, at most 255 bytes", product);
  options.Value("product-id", 0, "N", "The product id, -32768 to 65535", productId);
  options.Value("product-version", 0, "N", "The product version, -32768 to 65535", productVersion);
  options.Value("uuid", 0, "UUID", "The UUID, as the Pi shows it for a HAT or HAT+ image", uuidText);
  options.Value("dt", 0, "FILE", "A compiled device-tree overlay for the device-tree atom", deviceTree);
  options.Values("custom", "FILE", "A custom atom holding FILE's bytes; may be given again", customs);
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;

  for (const auto& [name, value] : {std::pair<const char*, const std::optional<std::string>*>{"output", &output},
                                    {"vendor", &vendor},
                                    {"product", &product},
                                    {"product-id", &productId},
                                    {"product-version", &productVersion}})
    if (!*value) return session.UsageError(command.name, std::string("build: --") + name + " is missing.");

  TImageContent content;
  content.layout = session.Layout();
  content.vendor = *vendor;
  content.product = *product;
  const std::optional<uint16_t> pid = FieldNumber(session, "product-id", *productId);
  if (!pid) return ExitUsage;
  const std::optional<uint16_t> pver = FieldNumber(session, "product-version", *productVersion);
  if (!pver) return ExitUsage;
  content.pid = *pid;
  content.pver = *pver;
  if (!uuidText) {
    content.uuid = SystemUuid();
  } else {
    const std::optional<TGUID> uuid = ParseUuidText(*uuidText);
    if (!uuid)
      return session.UsageError(command.name, "build: --uuid \"" + *uuidText +
                                                  "\" is no UUID: give 32 hex digits as 8-4-4-4-12.");
    content.uuid = *uuid;
  }
  try {
    if (deviceTree) {
      content.deviceTree = Bytes(ReadInput(session, *deviceTree));
      // An empty file would add no atom at all.
      if (content.deviceTree.empty()) {
        session.Say(InputName(*deviceTree) + " is empty: a device-tree atom holds a compiled overlay.");
        return ExitFailure;
      }
    }
    for (const std::string& custom : customs) content.customs.push_back(Bytes(ReadInput(session, custom)));
  } catch (const TFailed& failed) {
    session.Say(failed.failure.detail);
    return ExitFailure;
  }

  const TBuiltImage built = BuildImage(content, CapacityBytes[session.Capacity()]);
  if (!built.failure.empty()) {
    session.Say("Nothing was built: " + built.failure);
    return ExitFailure;
  }
  TEpromBuffer image = session.ErasedImage();
  std::copy(built.bytes.begin(), built.bytes.end(), image.begin());
  if (!SaveImage(session, image, *output)) return ExitFailure;
  if (*output != StandardStream)
    session.Env().out << "UUID " << UuidTextFor(content.uuid, FamilyOf(content.layout)) << std::endl;
  return ExitSuccess;
}
