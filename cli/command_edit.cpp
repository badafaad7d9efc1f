// edit IN -o OUT [--set-custom N FILE]... [--add-custom FILE]... [--remove-custom
// N]... [--vendor] [--product] [--product-id] [--product-version] [--uuid UUID |
// --fresh-uuid] [--dt-name] [--current-supply] [GPIO options]: IN changed in
// place, every other atom kept as it is.
#include <ostream>

#include "attempt.h"
#include "command_options.h"
#include "exit_status.h"
#include "field_options.h"
#include "image_edits.h"
#include "image_files.h"
#include "option_numbers.h"
#include "option_text.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
// Copies by iterators, so zero bytes inside a file are kept and do not end it.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// "N" of a custom atom, from 0.
std::optional<size_t> CustomNumber(TCliSession& session, const std::string& command, const char* option,
                                   const std::string& text) {
  // The highest number accepted is 0xFFFE, 65534. Whether IN has such an atom is not known yet.
  const std::optional<uint32_t> n = RangedNumber(session, command, option, text, 0xFFFE);
  if (!n) return std::nullopt;
  return *n;
}

// "--set-custom N FILE" takes two words, which an option parser does not: they
// become the one "--set-custom=N=FILE".
std::vector<std::string> JoinedSetCustom(const std::vector<std::string>& words) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < words.size(); ++i) {
    // Joins only when two words follow and the first has no '='. "--set-custom 0 data.bin" becomes
    // "--set-custom=0=data.bin", while "--set-custom 0=data.bin" passes through unchanged for the
    // parser to pair up. With too few words behind it, the option is also left to the parser.
    if (words[i] == "--set-custom" && i + 2 < words.size() && words[i + 1].find('=') == std::string::npos) {
      joined.push_back("--set-custom=" + words[i + 1] + "=" + words[i + 2]);
      // Skips N and FILE; the loop's own ++i skips the option word.
      i += 2;
    } else {
      joined.push_back(words[i]);
    }
  }
  return joined;
}

}  // namespace

// Works in a fixed order: check the options, read the files for custom atoms, load IN, edit, save.
// Each stage returns on failure, so SaveImage is reached only with a complete edit.
int RunEdit(const TCommand& command, TCliSession& session, const std::vector<std::string>& words) {
  std::optional<std::string> output, vendor, product, productId, productVersion, uuidText;
  std::vector<std::string> setCustoms, addCustoms, removeCustoms;
  bool freshUuid = false;
  TFieldOptions fields;
  TCommandOptions options(command,
                          "Changes IN in place and saves it to OUT (-o): only what the options name; every other "
                          "atom, the UUID (unless asked), the header version and the CRC form stay as they are. "
                          "Custom atoms are numbered from 0 as on the window's Custom pages, in IN as it was. "
                          "--dt-name, --current-supply and the GPIO options take build's values and set their atoms, "
                          "made in the platform's order when IN has none; --current-supply 0 removes the "
                          "power-supply atom.");
  options.Value("output", 'o', "FILE", "Where the edited image goes (.eep, .bin: raw, else Intel HEX; - for raw)",
                output);
  options.Values("set-custom", "N FILE", "Custom atom N takes FILE's bytes (also N=FILE); may be given again",
                 setCustoms);
  options.Values("add-custom", "FILE", "A new custom atom with FILE's bytes, after the last one; may be given again",
                 addCustoms);
  options.Values("remove-custom", "N", "Custom atom N goes; may be given again", removeCustoms);
  options.Value("vendor", 0, "TEXT", "The vendor, at most 255 bytes", vendor);
  options.Value("product", 0, "TEXT", "The product, at most 255 bytes", product);
  options.Value("product-id", 0, "N", "The product id, -32768 to 65535", productId);
  options.Value("product-version", 0, "N", "The product version, -32768 to 65535", productVersion);
  options.Value("uuid", 0, "UUID", "The UUID, as the Pi shows it for a HAT or HAT+ image", uuidText);
  options.Flag("fresh-uuid", 0, "A fresh UUID", freshUuid);
  AddFieldOptions(options, fields, "a HAT or classic image");
  int status = ExitSuccess;
  // The words must be joined before Parse sees them, or FILE would count as a second operand.
  const auto operands = options.Parse(session, JoinedSetCustom(words), 1, 1, status);
  if (!operands) return status;
  if (!output) return session.UsageError(command.name, "edit: --output is missing.");
  if (uuidText && freshUuid) return session.UsageError(command.name, "edit: give --uuid or --fresh-uuid, not both.");

  // The || stops at the first text refused, so product is not looked at once vendor has failed.
  if (!Utf8Text(session, command.name, "vendor", vendor) || !Utf8Text(session, command.name, "product", product))
    return ExitUsage;
  TImageEdit edit;
  edit.vendor = vendor;
  edit.product = product;
  // One loop serves both numbers: each pair holds the address of the option's text and of the edit
  // field it fills. Comparing the address with &productId gives the option name for the message. A
  // field whose option was not given stays empty.
  for (const auto& [text, into] : {std::pair{&productId, &edit.pid}, {&productVersion, &edit.pver}})
    if (*text) {
      *into = FieldNumber(session, command.name, text == &productId ? "product-id" : "product-version", **text);
      if (!*into) return ExitUsage;
    }
  if (uuidText) {
    edit.uuid = ParseUuidText(*uuidText);
    if (!edit.uuid)
      return session.UsageError(command.name,
                                "edit: --uuid \"" + *uuidText + "\" is no UUID: give 32 hex digits as 8-4-4-4-12.");
  }
  // Cannot overwrite a UUID from --uuid, as giving both was refused above.
  if (freshUuid) edit.uuid = SystemUuid();
  std::optional<TFieldValues> values = ReadFieldOptions(session, command.name, fields);
  if (!values) return ExitUsage;
  edit.overlayName = std::move(values->overlayName);
  edit.currentSupply = values->currentSupply;
  edit.gpio = std::move(values->gpio);
  // Numbers are passed on in the order given, repeats included; they are not compared with each
  // other or with the atoms of IN here.
  for (const std::string& text : removeCustoms) {
    const std::optional<size_t> n = CustomNumber(session, command.name, "remove-custom", text);
    if (!n) return ExitUsage;
    edit.removeCustoms.push_back(*n);
  }
  // Holds the paths until every N has been checked, so a usage error in a later --set-custom comes
  // before any of these files is read.
  std::vector<std::pair<size_t, std::string>> setFiles;
  for (const std::string& text : setCustoms) {
    // The first '=' divides number from path, so the path may hold more of them: "0=a=b.bin" gives
    // atom 0 and the file "a=b.bin".
    const size_t equals = text.find('=');
    const std::optional<size_t> n =
        equals == std::string::npos ? std::nullopt
                                    : CustomNumber(session, command.name, "set-custom", text.substr(0, equals));
    // n is empty for two reasons. A missing '=' gets its own message here; a number that
    // CustomNumber refused falls through to the next test.
    if (equals == std::string::npos)
      return session.UsageError(command.name, "edit: --set-custom \"" + text + "\": give N FILE, as in 0 data.bin.");
    if (!n) return ExitUsage;
    setFiles.emplace_back(*n, text.substr(equals + 1));
  }
  // Reads the set files first, then the added ones, each in command-line order. A failure may
  // leave edit partly filled, which does no harm because the command returns before using it.
  if (const TFailure failure = Attempt([&] {
        for (const auto& [n, path] : setFiles) edit.setCustoms.emplace_back(n, Bytes(ReadInput(session, path)));
        for (const std::string& path : addCustoms) edit.addCustoms.push_back(Bytes(ReadInput(session, path)));
      });
      failure.Failed()) {
    session.Say(failure.detail);
    return ExitFailure;
  }

  const std::optional<TEpromBuffer> image = LoadImage(session, operands->front());
  if (!image) return ExitFailure;
  // Works from the loaded image and gives the result as a separate one; the session's layout
  // supplies the family.
  const TEditedImage edited = EditImage(*image, edit, FamilyOf(session.Layout()));
  // Checked before SaveImage, so a refused edit leaves OUT untouched.
  if (edited.failure.Failed()) {
    session.Say("Nothing was changed: " + edited.failure.detail);
    return ExitFailure;
  }
  return SaveImage(session, edited.image, *output) ? ExitSuccess : ExitFailure;
}
