// build -o FILE --vendor --product --product-id --product-version [--uuid]
// [--dt FILE | --dt-name NAME] [--custom FILE]... [--current-supply MA] [GPIO
// options], or build -o FILE --settings FILE [--dt FILE] [--custom FILE]...: a
// new image in the chosen layout, HAT+ unless --layout says otherwise.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "atom_bytes.h"
#include "attempt.h"
#include "command_options.h"
#include "exit_status.h"
#include "field_options.h"
#include "image_builder.h"
#include "image_files.h"
#include "option_numbers.h"
#include "option_text.h"
#include "settings_file_tasks.h"
#include "text_files.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
// Copies by length, so zero bytes inside a file's contents are kept.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What the parser fills in, still as text. An option left out is nullopt, which sets it apart from
// one given with an empty value. Which members are needed depends on the source: vendor, product
// and the two numbers must be there without settings and must be absent with it.
struct TBuildOptions {
  std::optional<std::string> output, vendor, product, productId, productVersion, uuidText, deviceTree, settings;
  std::vector<std::string> customs;
  TFieldOptions fields;
};

// The end of each refusal of what only the HAT layout holds, naming the
// platform builder's own option for it.
constexpr const char* AddLayoutHat = "add --layout hat (the platform's builder: -v1).";
const std::string HatLayoutHint = std::string("which only the HAT layout has: ") + AddLayoutHat;

// The GPIO map the options make, if they name any of it.
bool SetGpioMap(TCliSession& session, const std::string& command, const TBuildOptions& o,
                const TGpioMapChange& change, TImageContent& content) {
  // With no GPIO option this succeeds for any layout and leaves content's GPIO members as they
  // are.
  if (!o.fields.GivesGpioMap()) return true;
  if (!CarriesGpioMap(content.layout)) {
    session.UsageError(command, "build: --" + o.fields.GpioOptionGiven() + " sets a GPIO map, " + HatLayoutHint);
    return false;
  }
  TGpioSettings bank0;
  std::optional<TGpioBank1Settings> bank1;
  // Each pin was checked as it was read.
  ApplyGpioMapChange(change, bank0, bank1);
  // Bank 0 is set as soon as any map option was given, with its defaults where the change left
  // them. Bank 1 starts out empty and is stored as ApplyGpioMapChange left it.
  content.gpio = bank0;
  content.gpioBank1 = bank1;
  return true;
}

// The content the field options give; nothing once a usage error is reported.
std::optional<TImageContent> ContentOfOptions(TCliSession& session, const std::string& command,
                                              const TBuildOptions& o) {
  // Looks for presence only, so an empty --vendor text passes here. The first one missing, in this
  // order, is the one named.
  for (const auto& [name, value] : {std::pair<const char*, const std::optional<std::string>*>{"vendor", &o.vendor},
                                    {"product", &o.product},
                                    {"product-id", &o.productId},
                                    {"product-version", &o.productVersion}})
    if (!*value) {
      session.UsageError(command, std::string("build: --") + name + " is missing.");
      return std::nullopt;
    }
  // Both would fill content.deviceTree: the name further down, the file's bytes in RunBuild, where
  // they would replace the name.
  if (o.deviceTree && o.fields.dtName) {
    session.UsageError(command, "build: give --dt or --dt-name, not both: an image holds one device-tree atom.");
    return std::nullopt;
  }
  // Nothing is printed here on a refusal, and RunBuild only returns ExitUsage, so Utf8Text,
  // FieldNumber and ReadFieldOptions have to report their own errors.
  if (!Utf8Text(session, command, "vendor", o.vendor) || !Utf8Text(session, command, "product", o.product))
    return std::nullopt;
  TImageContent content;
  content.layout = session.Layout();
  content.vendor = *o.vendor;
  content.product = *o.product;
  const std::optional<uint16_t> pid = FieldNumber(session, command, "product-id", *o.productId);
  if (!pid) return std::nullopt;
  const std::optional<uint16_t> pver = FieldNumber(session, command, "product-version", *o.productVersion);
  if (!pver) return std::nullopt;
  content.pid = *pid;
  content.pver = *pver;
  if (o.uuidText) {
    const std::optional<TGUID> uuid = ParseUuidText(*o.uuidText);
    if (!uuid) {
      session.UsageError(command, "build: --uuid \"" + *o.uuidText + "\" is no UUID: give 32 hex digits as 8-4-4-4-12.");
      return std::nullopt;
    }
    content.uuid = *uuid;
  } else {
    // A fresh UUID makes two runs with the same options give different images; a repeatable build
    // needs --uuid.
    content.uuid = SystemUuid();
  }
  const std::optional<TFieldValues> fields = ReadFieldOptions(session, command, o.fields);
  if (!fields) return std::nullopt;
  content.currentSupply = fields->currentSupply.value_or(0);
  if (fields->overlayName) content.deviceTree = Bytes(*fields->overlayName);
  if (!SetGpioMap(session, command, o, fields->gpio, content)) return std::nullopt;
  return content;
}
}  // namespace

// Refuses options that clash, reads the input files, then takes content and bytes either from the
// settings text or from the field options, and saves one image of the chip's full size. Mistakes
// in the options give a usage error; unreadable files and failed builds give ExitFailure. The
// output is written only at the end, so an earlier return leaves it untouched.
int RunBuild(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  TBuildOptions o;
  TCommandOptions options(
      command,
      "Builds a new image in the layout chosen with --layout, HAT+ without one: the header, the vendor atom, the "
      "GPIO map (not in HAT+), the device tree, the custom atoms given, GPIO bank 1 and the power supply (HAT+ "
      "only), with the layout's CRCs and 0xFF after them. With --settings the fields come from the platform's "
      "settings text instead. --dt, --gpio and the bank options need --layout hat (the platform's builder: -v1), "
      "and so does a settings text with GPIO keywords; a HAT+ names its overlay with --dt-name. Numbers take the "
      "window's forms: 10, $0A, 0x0A, %1010, &12, -1. Without --uuid a fresh one is made; the UUID is printed "
      "unless the image goes to standard output.");
  options.Value("output", 'o', "FILE",
                "Where the image goes (.eep, .bin: raw, else Intel HEX; - for raw on standard output)", o.output);
  options.Value("settings", 0, "FILE", "The platform's settings text to build from, instead of the field options",
                o.settings);
  options.Value("vendor", 0, "TEXT", "The vendor, at most 255 bytes", o.vendor);
  options.Value("product", 0, "TEXT", "The product, at most 255 bytes", o.product);
  options.Value("product-id", 0, "N", "The product id, -32768 to 65535", o.productId);
  options.Value("product-version", 0, "N", "The product version, -32768 to 65535", o.productVersion);
  options.Value("uuid", 0, "UUID", "The UUID, as the Pi shows it for a HAT or HAT+ image", o.uuidText);
  options.Value("dt", 0, "FILE", "A compiled overlay for the device-tree atom (--layout hat)", o.deviceTree);
  options.Values("custom", "FILE", "A custom atom holding FILE's bytes; may be given again", o.customs);
  AddFieldOptions(options, o.fields, "--layout hat");
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;
  if (!o.output) return session.UsageError(command.name, "build: --output is missing.");
  // Say writes to standard error, so the notice does not mix with an image sent to standard
  // output.
  if (!session.LayoutChosen()) session.Say("building a HAT+ image (header version 2); --layout chooses another.");

  // Goes by the session's layout, with --settings too, and comes before any file is read.
  if (o.deviceTree && !CarriesGpioMap(session.Layout()))
    return session.UsageError(command.name, "build: --dt gives a compiled overlay, " + HatLayoutHint +
                                                " A HAT+ names its overlay with --dt-name.");

  std::optional<TImageContent> content;
  std::vector<uint8_t> bytes;
  std::optional<std::string> dtFile;
  std::vector<std::vector<uint8_t>> customs;
  // One Attempt spans all these reads, so the first file that fails ends the command. The custom
  // atoms keep the order of o.customs.
  if (const TFailure failure = Attempt([&] {
        if (o.deviceTree) dtFile = ReadInput(session, *o.deviceTree);
        for (const std::string& custom : o.customs) customs.push_back(Bytes(ReadInput(session, custom)));
      });
      failure.Failed()) {
    session.Say(failure.detail);
    return ExitFailure;
  }
  // Those four bytes are the magic number at the start of a compiled device tree. Device-tree
  // source, or another text file given by mistake, is stopped here before it can become an atom.
  if (dtFile && !IsCompiledOverlay(Bytes(*dtFile))) {
    session.Say(InputName(*o.deviceTree) +
                " is no compiled overlay: it does not start with d0 0d fe ed. An overlay's name goes with --dt-name.");
    return ExitFailure;
  }

  if (o.settings) {
    // Refused, not ignored, so that nobody takes a field option to override the settings text.
    // --dt and --custom are not in this list: they are passed on as sources below.
    for (const auto& [name, given] :
         {std::pair<const char*, bool>{"vendor", o.vendor.has_value()},
          {"product", o.product.has_value()},
          {"product-id", o.productId.has_value()},
          {"product-version", o.productVersion.has_value()},
          {"uuid", o.uuidText.has_value()}})
      if (given)
        return session.UsageError(command.name, std::string("build: --") + name +
                                                    " and --settings: the settings text gives every field.");
    // Only the first of the other field options given is named.
    if (const std::vector<std::string> fields = o.fields.Given(); !fields.empty())
      return session.UsageError(command.name,
                                "build: --" + fields.front() + " and --settings: the settings text gives every field.");
    TSettingsSources sources;
    sources.layout = session.Layout();
    if (const TFailure failure = Attempt([&] { sources.text = ReadInput(session, *o.settings); });
        failure.Failed()) {
      session.Say(failure.detail);
      return ExitFailure;
    }
    if (dtFile) sources.dtFile = Bytes(*dtFile);
    sources.customFiles = customs;
    sources.freshUuid = SystemUuid();
    // Standard input has no folder, so no file beside it either.
    const std::optional<std::string> folder =
        *o.settings == StandardStream ? std::nullopt
                                      : std::optional(std::filesystem::path(*o.settings).parent_path().string());
    // A settings path "hat/board.txt" makes folder "hat", a bare "board.txt" makes it an empty
    // text, and standard input leaves it without a value. sources is moved from here and must not
    // be used afterwards.
    TSettingsBuild read = BuildFromSettingsText(std::move(sources), folder, CapacityBytes[session.Capacity()]);
    // Warnings come before the failure checks, so they are seen even when the build then fails.
    for (const std::string& warning : read.warnings) session.Warn(InputName(*o.settings) + ": " + warning);
    // The checks run from the special to the general. The last one catches any failure, so placed
    // first it would hide the file error's hints and the usage error for a wrong layout.
    if (read.failure.kind == TFailureKind::FileError) return session.ReportFailure("Nothing was built", read.failure);
    // Another --layout mends this one, so it counts as a usage error and not as a failed build.
    // Only the first hint is looked at.
    if (!read.failure.hints.empty() && read.failure.hints.front() == THint::ChooseHatLayout)
      return session.UsageError(command.name,
                                "build: " + InputName(*o.settings) + ": " + read.failure.detail + ": " + AddLayoutHat);
    if (read.failure.Failed()) {
      session.Say("Nothing was built: " + InputName(*o.settings) + ": " + read.failure.detail);
      return ExitFailure;
    }
    // Kept beside the bytes because the UUID line at the end needs the content's UUID and layout.
    content = std::move(read.content);
    bytes = std::move(read.bytes);
  } else {
    content = ContentOfOptions(session, command.name, o);
    if (!content) return ExitUsage;
    // Set after ContentOfOptions, which knows only the overlay's name; by now a name and a file
    // cannot both be there.
    if (dtFile) content->deviceTree = Bytes(*dtFile);
    content->customs = customs;
    TBuiltImage built = BuildImage(*content, CapacityBytes[session.Capacity()]);
    if (built.failure.Failed()) {
      session.Say("Nothing was built: " + built.failure.detail);
      return ExitFailure;
    }
    bytes = std::move(built.bytes);
  }

  TEpromBuffer image = session.ErasedImage();
  // std::copy does not check the target's size, so bytes must fit the chip, whose size both
  // builders were given. The rest stays 0xFF: 300 bytes on a chip of 4096 leave 3796 of them.
  std::copy(bytes.begin(), bytes.end(), image.begin());
  if (!SaveImage(session, image, *o.output)) return ExitFailure;
  // Never into the image, when the image went to standard output.
  if (*o.output != StandardStream && !IsStandardOutput(*o.output))
    session.Env().out << "UUID " << UuidTextFor(content->uuid, FamilyOf(content->layout)) << std::endl;
  return ExitSuccess;
}
