// build -o FILE --vendor --product --product-id --product-version [--uuid]
// [--dt FILE | --dt-name NAME] [--custom FILE]... [--current-supply MA] [GPIO
// options], or build -o FILE --settings FILE [--dt FILE] [--custom FILE]...: a
// new image in the chosen layout, HAT+ unless --layout says otherwise.
#include <algorithm>
#include <filesystem>
#include <ostream>

#include "atom_bytes.h"
#include "atom_text_rules.h"
#include "attempt.h"
#include "command_options.h"
#include "escaped_text.h"
#include "exit_status.h"
#include "gpio_map.h"
#include "image_builder.h"
#include "image_files.h"
#include "option_numbers.h"
#include "option_text.h"
#include "settings_file_tasks.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct TBuildOptions {
  std::optional<std::string> output, vendor, product, productId, productVersion, uuidText, deviceTree, dtName,
      currentSupply, settings;
  std::vector<std::string> customs, gpios;
  // The bank options in the order of Banks below.
  std::optional<std::string> bank[7];
};

struct TBankOption {
  const char* name;
  uint8_t highest;
};
constexpr TBankOption Banks[] = {{"gpio-drive", MaxGpioDrive},        {"gpio-slew", MaxGpioSlew},
                                 {"gpio-hysteresis", MaxGpioHysteresis}, {"back-power", MaxBackPower},
                                 {"bank1-gpio-drive", MaxGpioDrive},  {"bank1-gpio-slew", MaxGpioSlew},
                                 {"bank1-gpio-hysteresis", MaxGpioHysteresis}};
constexpr size_t FirstBank1Option = 4;

// The end of each refusal of what only the HAT layout holds, naming the
// platform builder's own option for it.
constexpr const char* AddLayoutHat = "add --layout hat (the platform's builder: -v1).";
const std::string HatLayoutHint = std::string("which only the HAT layout has: ") + AddLayoutHat;

bool GivesGpioMap(const TBuildOptions& o) {
  return !o.gpios.empty() || std::any_of(std::begin(o.bank), std::end(o.bank), [](const auto& v) { return v.has_value(); });
}

// The GPIO map the options make, if they name any of it.
bool SetGpioMap(TCliSession& session, const std::string& command, const TBuildOptions& o, TImageContent& content) {
  if (!GivesGpioMap(o)) return true;
  if (!CarriesGpioMap(content.layout)) {
    const auto bank = std::find_if(std::begin(o.bank), std::end(o.bank), [](const auto& v) { return v.has_value(); });
    const std::string given = o.gpios.empty() ? Banks[bank - std::begin(o.bank)].name : "gpio";
    session.UsageError(command, "build: --" + given + " sets a GPIO map, " + HatLayoutHint);
    return false;
  }
  TGpioSettings bank0;
  std::optional<TGpioBank1Settings> bank1;
  uint8_t values[std::size(Banks)] = {};
  for (size_t i = 0; i < std::size(Banks); ++i) {
    if (!o.bank[i]) continue;
    const std::optional<uint32_t> value = RangedNumber(session, command, Banks[i].name, *o.bank[i], Banks[i].highest);
    if (!value) return false;
    values[i] = static_cast<uint8_t>(*value);
    if (i >= FirstBank1Option && !bank1) bank1.emplace();
  }
  for (const std::string& text : o.gpios) {
    const std::optional<TGpioAssignment> assignment = ReadGpioAssignment(text);
    if (!assignment) {
      session.UsageError(command, "--gpio \"" + text +
                                      "\": give N=FUNCTION,PULL, a function INPUT, OUTPUT or ALT0 to ALT5 and a "
                                      "pull DEFAULT, UP, DOWN or NONE, as in 4=OUTPUT,UP.");
      return false;
    }
    const std::string failure = SetGpioPin(bank0, bank1, assignment->gpio, assignment->pin);
    if (!failure.empty()) {
      session.UsageError(command, "--gpio \"" + text + "\": " + failure);
      return false;
    }
  }
  bank0.bankDrive = GpioBankByte({values[0], values[1], values[2]});
  bank0.power = values[3];
  if (bank1) bank1->bankDrive = GpioBankByte({values[4], values[5], values[6]});
  content.gpio = bank0;
  content.gpioBank1 = bank1;
  return true;
}

// The content the field options give; nothing once a usage error is reported.
std::optional<TImageContent> ContentOfOptions(TCliSession& session, const std::string& command,
                                              const TBuildOptions& o) {
  for (const auto& [name, value] : {std::pair<const char*, const std::optional<std::string>*>{"vendor", &o.vendor},
                                    {"product", &o.product},
                                    {"product-id", &o.productId},
                                    {"product-version", &o.productVersion}})
    if (!*value) {
      session.UsageError(command, std::string("build: --") + name + " is missing.");
      return std::nullopt;
    }
  if (o.deviceTree && o.dtName) {
    session.UsageError(command, "build: give --dt or --dt-name, not both: an image holds one device-tree atom.");
    return std::nullopt;
  }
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
    content.uuid = SystemUuid();
  }
  if (o.currentSupply) {
    const std::optional<uint32_t> ma = RangedNumber(session, command, "current-supply", *o.currentSupply, 0xFFFFFFFF);
    if (!ma) return std::nullopt;
    content.currentSupply = *ma;
  }
  if (o.dtName) {
    const std::string problem = OverlayNameProblem(Bytes(*o.dtName));
    if (!problem.empty()) {
      session.UsageError(command, "build: --dt-name \"" + EscapedText(*o.dtName) + "\" " + problem + ".");
      return std::nullopt;
    }
    content.deviceTree = Bytes(*o.dtName);
  }
  if (!SetGpioMap(session, command, o, content)) return std::nullopt;
  return content;
}
}  // namespace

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
  options.Value("dt-name", 0, "NAME", "The device-tree atom names the overlay NAME (HAT and HAT+)", o.dtName);
  options.Values("custom", "FILE", "A custom atom holding FILE's bytes; may be given again", o.customs);
  options.Value("current-supply", 0, "MA", "The current the board supplies, in mA (HAT+ only)", o.currentSupply);
  options.Values("gpio", "N=FUNCTION,PULL",
                 "GPIO N (2-45) used as FUNCTION with PULL; may be given again (--layout hat)", o.gpios);
  for (size_t i = 0; i < std::size(Banks); ++i)
    options.Value(Banks[i].name, 0, "N",
                  i < FirstBank1Option ? "Bank 0 of the GPIO map (--layout hat)" : "Bank 1 of the GPIO map (--layout hat)",
                  o.bank[i]);
  int status = ExitSuccess;
  if (!options.Parse(session, words, 0, 0, status)) return status;
  if (!o.output) return session.UsageError(command.name, "build: --output is missing.");
  if (!session.LayoutChosen()) session.Say("building a HAT+ image (header version 2); --layout chooses another.");

  if (o.deviceTree && !CarriesGpioMap(session.Layout()))
    return session.UsageError(command.name, "build: --dt gives a compiled overlay, " + HatLayoutHint +
                                                " A HAT+ names its overlay with --dt-name.");

  std::optional<TImageContent> content;
  std::vector<uint8_t> bytes;
  std::optional<std::string> dtFile;
  std::vector<std::vector<uint8_t>> customs;
  if (const TFailure failure = Attempt([&] {
        if (o.deviceTree) dtFile = ReadInput(session, *o.deviceTree);
        for (const std::string& custom : o.customs) customs.push_back(Bytes(ReadInput(session, custom)));
      });
      failure.Failed()) {
    session.Say(failure.detail);
    return ExitFailure;
  }
  if (dtFile && !IsCompiledOverlay(Bytes(*dtFile))) {
    session.Say(InputName(*o.deviceTree) +
                " is no compiled overlay: it does not start with d0 0d fe ed. An overlay's name goes with --dt-name.");
    return ExitFailure;
  }

  if (o.settings) {
    for (const auto& [name, given] :
         {std::pair<const char*, bool>{"vendor", o.vendor.has_value()},
          {"product", o.product.has_value()},
          {"product-id", o.productId.has_value()},
          {"product-version", o.productVersion.has_value()},
          {"uuid", o.uuidText.has_value()},
          {"dt-name", o.dtName.has_value()},
          {"current-supply", o.currentSupply.has_value()},
          {"gpio", !o.gpios.empty()}})
      if (given)
        return session.UsageError(command.name, std::string("build: --") + name +
                                                    " and --settings: the settings text gives every field.");
    for (size_t i = 0; i < std::size(Banks); ++i)
      if (o.bank[i])
        return session.UsageError(command.name, std::string("build: --") + Banks[i].name +
                                                    " and --settings: the settings text gives every field.");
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
    TSettingsBuild read = BuildFromSettingsText(std::move(sources), folder, CapacityBytes[session.Capacity()]);
    for (const std::string& warning : read.warnings) session.Warn(InputName(*o.settings) + ": " + warning);
    if (read.failure.kind == TFailureKind::FileError) return session.ReportFailure("Nothing was built", read.failure);
    if (!read.failure.hints.empty() && read.failure.hints.front() == THint::ChooseHatLayout)
      return session.UsageError(command.name,
                                "build: " + InputName(*o.settings) + ": " + read.failure.detail + ": " + AddLayoutHat);
    if (read.failure.Failed()) {
      session.Say("Nothing was built: " + InputName(*o.settings) + ": " + read.failure.detail);
      return ExitFailure;
    }
    content = std::move(read.content);
    bytes = std::move(read.bytes);
  } else {
    content = ContentOfOptions(session, command.name, o);
    if (!content) return ExitUsage;
    if (dtFile) content->deviceTree = Bytes(*dtFile);
    content->customs = customs;
    TBuiltImage built = BuildImage(*content, CapacityBytes[session.Capacity()]);
    if (!built.failure.empty()) {
      session.Say("Nothing was built: " + built.failure);
      return ExitFailure;
    }
    bytes = std::move(built.bytes);
  }

  TEpromBuffer image = session.ErasedImage();
  std::copy(bytes.begin(), bytes.end(), image.begin());
  if (!SaveImage(session, image, *o.output)) return ExitFailure;
  if (*o.output != StandardStream)
    session.Env().out << "UUID " << UuidTextFor(content->uuid, FamilyOf(content->layout)) << std::endl;
  return ExitSuccess;
}
