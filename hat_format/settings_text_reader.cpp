/*
 * Reads a settings text line by line into the content of an image, then checks that content
 * against the chosen layout. Lines passes each line either to TextBlockLine, while a text block is
 * open, or to Line, which tries comment, keyword and hex data in that order. Data lines append
 * through FHex or FText, pointers to the vector the open block fills. Finish runs after the last
 * line, since its checks need the whole text. Refusals are thrown as TFailed and caught in Read,
 * so the parsing methods need no error returns; BuildSettingsImage then builds the bytes.
 */
#include "settings_text_reader.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <string_view>

#include "atom_bytes.h"
#include "atom_text_rules.h"
#include "escaped_text.h"
#include "gpio_map.h"
#include "hex_digit.h"
#include "utf8_prefix.h"
#include "uuid_text.h"

namespace {
// A refusal of the text, naming its line where it has one.
TFailed Refusal(std::string text, int line = 0, bool needsHatLayout = false) {
  TFailure failure = FailureOf(TFailureKind::FormatError, std::move(text));
  failure.line = static_cast<size_t>(line);
  if (needsHatLayout) failure.hints.push_back(THint::ChooseHatLayout);
  return TFailed(std::move(failure));
}

std::string LineText(int line) { return "Line " + std::to_string(line) + ": "; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The cast is needed because isalnum is undefined for negative values other than EOF, which bytes
// above 0x7F can be.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The first word and what follows it, blanks skipped.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
  // "setgpio 4 INPUT UP" gives "setgpio" and "4 INPUT UP". Blanks after a last word vanish, so
  // "end  " has an empty rest. Both parts are views into the caller's text.
  text = SkipBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return {text.substr(0, end), SkipBlanks(text.substr(end))};
}

bool IsEmptyOrBlank(std::string_view text) { return SkipBlanks(text).empty(); }

std::string Shown(char c) { return "\"" + EscapedText(std::string(1, c)) + "\""; }

// Reads one text and is then used up: the results are moved out of its fields. It keeps a
// reference to the sources, which must outlive it.
class TSettingsReader {
 public:
  explicit TSettingsReader(const TSettingsSources& sources) : FSources(sources) {}

  TSettingsContent Read() {
    TSettingsContent result;
    try {
      Lines();
      Finish();
      // Reached only when both steps succeed, so a refused text yields no partly filled content.
      // The warnings and the named DT file are handed over in either case.
      result.content = std::move(FContent);
    } catch (const TFailed& refused) {
      result.failure = refused.failure;
    }
    result.namedDtFile = std::move(FNamedDtFile);
    result.warnings = std::move(FWarnings);
    return result;
  }

 private:
  // Both refusals take their line from FLine, so a check made after its line has passed must set
  // FLine back first, as Finish does. Callers rely on these not returning: they go on to use
  // values the test before has just ruled on.
  [[noreturn]] void Refuse(const std::string& text) const { throw Refusal(LineText(FLine) + text, FLine); }
  // What only the HAT layout holds, read in the HAT+ layout.
  [[noreturn]] void RefuseForHat(const std::string& text) const {
    throw Refusal(LineText(FLine) + text, FLine, true);
  }
  void Warn(const std::string& text) { FWarnings.push_back(LineText(FLine) + text); }

  void Lines() {
    std::string_view rest = FSources.text;
    while (!rest.empty()) {
      const size_t end = rest.find('\n');
      // Without a newline find gives npos, and substr then takes all that is left. A final newline
      // therefore adds no empty line to the count.
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      ++FLine;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (FText)
        TextBlockLine(line);
      else
        Line(line);
    }
    if (FText) {
      // The refusal should point at the line that opened the block, not at the last line of the
      // text.
      FLine = FTextLine;
      Refuse("the text block opened here is not closed: end it with a line holding \\\"");
    }
  }

  // A line outside a text block: a keyword wherever it stands, else hex data
  // while a hex block is open.
  void Line(std::string_view raw) {
    const size_t hash = raw.find('#');
    // Remembered for Quoted, which must tell a string cut by a '#' from one that was never closed.
    FCut = hash != std::string_view::npos;
    const std::string_view line = SkipBlanks(raw.substr(0, hash));
    // The raw line is passed, since the comment's text lies behind the '#' cut off above. The DT
    // comment has to start in the first column to be recognised.
    if (line.empty()) return CommentLine(raw);
    if (line.front() == '"')
      Refuse("the line starts with a quote, which the platform's builder skips: a string goes on its keyword's "
             "line, as in custom_data \"text\"");
    if (!IsAlnum(line.front())) Refuse("the line starts with " + Shown(line.front()) + ", neither a letter nor a digit");
    const auto [word, rest] = FirstWord(line);
    // Keywords are tried before hex data. Each of them holds a character that is no hex digit, so
    // a line of plain hex data cannot be taken for one.
    if (Keyword(std::string(word), rest)) return;
    if (FHex) return HexLine(line);
    Refuse("unknown word \"" + std::string(word) + "\"");
  }

  // A comment line naming the DT file to read beside the text.
  void CommentLine(std::string_view raw) {
    std::optional<std::string> name = DtFileCommentName(raw);
    if (!name) return;
    // Two names would leave open which file is meant, so the second is refused even if it repeats
    // the first.
    if (FNamedDtFile)
      Refuse("a second comment naming a DT file: the first is at line " + std::to_string(FNamedDtFile->line));
    FNamedDtFile = TNamedFile{std::move(*name), FLine};
  }

  // False for a word that is no keyword.
  bool Keyword(const std::string& word, std::string_view rest) {
    if (word == "end") {
      // Of the keywords, only end, dt_blob and custom_data close a hex block. After a line such as
      // product_id, further hex lines still go to the block that was open.
      FHex = nullptr;
      if (!rest.empty()) Refuse("end takes nothing after it");
    } else if (word == "dt_blob") {
      if (FDtLine != 0) Refuse("a second dt_blob: the first is at line " + std::to_string(FDtLine));
      FDtLine = FLine;
      Block(FContent.deviceTree, "dt_blob", rest);
    } else if (word == "custom_data") {
      // Growing customs may move its vectors and leave FHex pointing at an old one; Block resets
      // FHex before it is used again. The line is recorded in step, so that FCustomLines[i]
      // belongs to customs[i].
      FContent.customs.emplace_back();
      FCustomLines.push_back(FLine);
      Block(FContent.customs.back(), "custom_data", rest);
    } else if (word == "product_uuid") {
      Uuid(rest);
    } else if (word == "product_id") {
      FContent.pid = HexField(word, rest);
    } else if (word == "product_ver") {
      FContent.pver = HexField(word, rest);
    } else if (word == "vendor") {
      FContent.vendor = TextField(word, rest);
    } else if (word == "product") {
      FContent.product = TextField(word, rest);
    } else if (word == "current_supply") {
      FContent.currentSupply = Decimal(word, rest);
      // Stays true once set, so that Finish can tell a current that went back to 0 from one that
      // was never above it.
      FSupplyAboveZero = FSupplyAboveZero || FContent.currentSupply > 0;
      FSupplyLine = FLine;
    } else {
      return Gpio(word, rest);
    }
    return true;
  }

  // What follows dt_blob or custom_data: nothing (a hex block on the lines
  // below), a one-line string, or a lone quote that opens a text block.
  void Block(std::vector<uint8_t>& data, const char* keyword, std::string_view rest) {
    // A new block ends the one before it, with or without an end line.
    FHex = nullptr;
    if (rest.empty()) {
      FHex = &data;
      FHexKeyword = keyword;
      return;
    }
    if (rest == "\"") {
      FText = &data;
      FTextLine = FLine;
      return;
    }
    if (rest.front() != '"')
      Refuse(std::string(keyword) + " takes nothing after it (its hex data goes on the lines below), a string in "
                                    "quotes, or a lone quote that opens a text block");
    const std::string text = Quoted(keyword, rest, false);
    for (const char c : text)
      if (c < 0x20 || c > 0x7E) Refuse("a one-line string holds printable ASCII only; use a text block for more");
    data.insert(data.end(), text.begin(), text.end());
  }

  // A line of a hex block: hex digits and blanks, paired from the line's start.
  void HexLine(std::string_view line) {
    // Blanks are dropped before pairing, so "1 23 4" gives the bytes 12 and 34. Pairs do not reach
    // across lines: each line must hold an even number of digits.
    std::string digits;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (IsBlank(c)) continue;
      // Tested before the digit check, so that the message can explain the prefix instead of only
      // naming the x.
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X'))
        Refuse("a 0x prefix in " + FHexKeyword + " data: the platform's builder drops the x and reads the 0 as a "
                                                 "digit; give the hex digits alone");
      if (HexDigitValue(c) < 0)
        Refuse(Shown(c) + " in " + FHexKeyword +
               " data is no hex digit: the platform's builder drops it; give hex digits and blanks only");
      digits += c;
    }
    if (digits.size() % 2 != 0)
      Refuse("an odd number of hex digits (" + std::to_string(digits.size()) + ") in " + FHexKeyword + " data");
    for (size_t i = 0; i < digits.size(); i += 2)
      FHex->push_back(static_cast<uint8_t>(HexDigitValue(digits[i]) << 4 | HexDigitValue(digits[i + 1])));
  }

  // A line inside a text block: its bytes as they stand with its line end, \r,
  // \\ and \0 escaped, and \" the end of the block.
  void TextBlockLine(std::string_view line) {
    std::vector<uint8_t>& data = *FText;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      // Raw carriage returns are left out wherever they stand; data that needs one writes \r.
      if (c == '\r') continue;
      // The platform's builder holds a line as a C string: the line ends there for it.
      if (c == '\0') Refuse("a NUL byte in a text block, where the platform's builder ends the line: write it as \\0");
      if (c != '\\') {
        data.push_back(static_cast<uint8_t>(c));
        continue;
      }
      // '\0' stands for no character after the backslash, and the default case turns it into a
      // refusal of its own. It differs from '0', the digit of the \0 escape.
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      ++i;
      switch (next) {
        case 'r': data.push_back('\r'); break;
        case '\\':
          // Then the line also holds \", the mark that ends a text block: a line read two ways is refused.
          if (i + 1 < line.size() && line[i + 1] == '"')
            Refuse("\\\\ before a quote in a text block: the line holds \\\", which ends a text block; give such "
                   "data in a hex block");
          data.push_back('\\');
          break;
        case '0': data.push_back(0); return;  // the rest of the line, its line end too, is dropped
        case '"':
          // Text before the mark on this line is kept, but no line end is added: a last line ab\"
          // stores 61 62, while a full line ab stores 61 62 0a.
          FText = nullptr;
          if (!IsEmptyOrBlank(line.substr(i + 1))) Refuse("text after the \\\" that ends the text block");
          return;
        default:
          Refuse(next == '\0' ? std::string("a backslash at the end of a line in a text block")
                              : "unknown escape \"\\" + std::string(1, next) + "\" in a text block: take \\r, " +
                                    "\\\\, \\0 or \\\"");
      }
    }
    // Stored for each line that reaches its end, an empty one too; lines ended by \0 or \" have
    // returned before.
    data.push_back('\n');
  }

  // The text from the opening quote to the closing one. A text that a '#' cut
  // before its closing quote is the platform builder's too where it keeps it
  // (vendor, product), with a warning; elsewhere that builder stops.
  std::string Quoted(const std::string& name, std::string_view text, bool keepsCut) {
    // text must start with its opening quote; the search begins behind it. With vendor "A #1" the
    // line was cut to "A and the result is A with its trailing blank, plus a warning, because only
    // leading blanks are skipped.
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
      if (FCut && keepsCut) {
        Warn("the text is cut at \"#\", as the platform's builder cuts it");
        return std::string(text.substr(1));
      }
      Refuse(FCut ? name + ": the string is cut at \"#\" before its closing quote" : name + ": the string has no closing quote");
    }
    if (!IsEmptyOrBlank(text.substr(close + 1))) Refuse("text after the closing quote");
    return std::string(text.substr(1, close - 1));
  }

  std::string TextField(const std::string& name, std::string_view rest) {
    if (rest.empty() || rest.front() != '"') Refuse(name + " takes a text in double quotes");
    std::string text = Quoted(name, rest, true);
    // The whole text is checked before it is shortened, so a problem in the part to be cut off is
    // refused as well.
    const std::string problem = AtomTextProblem(text);
    if (!problem.empty()) Refuse(name + " \"" + EscapedText(text) + "\" " + problem + ": the Pi shows it as text");
    if (text.size() > MaxAtomTextBytes) {
      // Cut as the platform's builder cuts it, at the byte.
      const std::string cut = text.substr(0, MaxAtomTextBytes);
      // Utf8Prefix ends at a whole character. With 254 ASCII bytes and then a two-byte letter, a
      // cut at 255 would keep half the letter; the two results differ and the text is refused.
      if (cut != Utf8Prefix(text, MaxAtomTextBytes))
        Refuse(name + " is " + std::to_string(text.size()) + " bytes long: cut to " +
               std::to_string(MaxAtomTextBytes) + ", as the platform's builder cuts it, it would end inside a character");
      Warn(name + " is " + std::to_string(text.size()) + " bytes long: cut to " + std::to_string(MaxAtomTextBytes));
      text = cut;
    }
    return text;
  }

  std::string_view OneValue(const std::string& name, std::string_view rest) {
    const auto [value, more] = FirstWord(rest);
    if (value.empty()) Refuse(name + " takes a value");
    if (!more.empty()) Refuse(name + " takes one value, not \"" + std::string(rest) + "\"");
    return value;
  }

  void Uuid(std::string_view rest) {
    const std::string_view value = OneValue("product_uuid", rest);
    // Only the 36-character form reaches the parser, whatever other spellings it takes.
    const std::optional<TGUID> uuid = value.size() == 36 ? ParseUuidText(value) : std::nullopt;
    if (!uuid) Refuse("product_uuid \"" + std::string(value) + "\" is no UUID: give 8-4-4-4-12 hex digits");
    FUuidSet = true;
    // A UUID of all zeros asks for a new one, which the caller supplies in freshUuid. It counts as
    // set, so Finish gives no warning.
    FContent.uuid = *uuid == TGUID{} ? FSources.freshUuid : *uuid;
  }

  // Hex digits with an optional sign and 0x, kept modulo 65536.
  uint16_t HexField(const std::string& name, std::string_view rest) {
    std::string_view value = OneValue(name, rest);
    // OneValue has refused an empty value, so front() is valid here.
    const bool minus = value.front() == '-';
    if (minus) value.remove_prefix(1);
    // A bare "0x" is too short for this and fails at the x below.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) value.remove_prefix(2);
    uint32_t number = 0;
    for (const char c : value) {
      const int digit = HexDigitValue(c);
      if (digit < 0) Refuse(name + " \"" + std::string(rest) + "\" is not a hex number");
      // Masking at each digit keeps the low 16 bits: 12345 becomes 0x2345.
      number = (number << 4 | static_cast<uint32_t>(digit)) & 0xFFFF;
    }
    // Catches a lone minus sign, which leaves no digits for the loop, and limits the digits to 16.
    if (value.empty() || value.size() > 16) Refuse(name + " \"" + std::string(rest) + "\" is not a hex number");
    // "-1" gives 0xFFFF. "-0" gives 0x10000, which the cast brings back to 0.
    return static_cast<uint16_t>(minus ? 0x10000 - number : number);
  }

  uint32_t Decimal(const std::string& name, std::string_view rest) {
    const std::string_view value = OneValue(name, rest);
    uint64_t number = 0;
    for (const char c : value) {
      if (std::isdigit(static_cast<unsigned char>(c))) number = number * 10 + static_cast<uint64_t>(c - '0');
      // Checked after each digit, so number is at most 32 bits wide before the next multiplication
      // and cannot overflow 64. 4294967295 is taken, 4294967296 refused.
      if (!std::isdigit(static_cast<unsigned char>(c)) || number > 0xFFFFFFFF)
        Refuse(name + " \"" + std::string(value) + "\" is not a decimal number of 32 bits");
    }
    return static_cast<uint32_t>(number);
  }

  // The GPIO keywords; false for a word that is none of them.
  bool Gpio(const std::string& name, std::string_view rest) {
    const bool bank1 = name.rfind("bank1_", 0) == 0;
    // Six characters are the length of "bank1_". The base name picks the limit and the field, the
    // full name is what messages and FBankLines use.
    const std::string base = bank1 ? name.substr(6) : name;
    int max = -1;
    if (base == "gpio_drive") max = MaxGpioDrive;
    if (base == "gpio_slew") max = MaxGpioSlew;
    if (base == "gpio_hysteresis") max = MaxGpioHysteresis;
    if (base == "back_power" && !bank1) max = MaxBackPower;
    // bank1_back_power ends here as an unknown word, since the back-power limit is only given
    // without the prefix.
    if (max < 0 && name != "setgpio") return false;
    if (!CarriesGpioMap(FSources.layout)) RefuseForHat(name + ": " + GpioMapForHatOnly);
    if (name == "setgpio") {
      SetGpio(rest);
      return true;
    }
    // Keyed by the full name, so gpio_drive and bank1_gpio_drive may each be given once.
    const auto [first, added] = FBankLines.emplace(name, FLine);
    if (!added)
      Refuse(name + " is given again, first at line " + std::to_string(first->second) + ": the platform's builder " +
             (base == "back_power" ? "keeps the last" : "combines the two (their bits OR-ed)") + "; give it once");
    const std::string_view value = OneValue(name, rest);
    const int digit = value.size() == 1 ? HexDigitValue(value[0]) : -1;
    if (digit < 0 || digit > max)
      Refuse(name + " \"" + std::string(value) + "\" is out of range: give 0 to " + std::to_string(max));
    const auto v = static_cast<uint8_t>(digit);
    // Any bank-1 keyword makes bank 1 exist, even with the value 0.
    if (bank1 && !FBank1) FBank1.emplace();
    // The settings are collected separately and packed into the bank byte in Finish, so the
    // keywords may come in any order.
    TGpioBankControl& control = bank1 ? FBank1Control : FBank0Control;
    if (base == "gpio_drive") control.drive = v;
    if (base == "gpio_slew") control.slew = v;
    if (base == "gpio_hysteresis") control.hysteresis = v;
    if (base == "back_power") FBank0.power = v;
    return true;
  }

  void SetGpio(std::string_view rest) {
    const auto [number, afterNumber] = FirstWord(rest);
    const auto [function, afterFunction] = FirstWord(afterNumber);
    const auto [pull, more] = FirstWord(afterFunction);
    const std::string usage = "setgpio \"" + std::string(rest) + "\": give a GPIO 2-45, a function (INPUT, OUTPUT, "
                              "ALT0-ALT5) and a pull (DEFAULT, UP, DOWN, NONE)";
    int gpio = 0;
    for (const char c : number) {
      // Refuses a further digit once the number is above 99, so it stays below 1000 and the int
      // cannot overflow.
      if (!std::isdigit(static_cast<unsigned char>(c)) || gpio > 99) Refuse(usage);
      gpio = gpio * 10 + (c - '0');
    }
    const auto f = GpioFunctionFromName(function);
    const auto p = GpioPullFromName(pull);
    // An empty number passes the loop above as 0, so it is refused here together with unknown
    // names and extra words.
    if (number.empty() || !f || !p || !more.empty()) Refuse(usage);
    const std::string failure = SetGpioPin(FBank0, FBank1, gpio, TGpioPin{true, *f, *p, 0});
    if (!failure.empty()) Refuse(failure);
  }

  void Finish() {
    const TImageLayout layout = FSources.layout;
    if (!FUuidSet) {
      FLine = 0;
      FWarnings.push_back("No product_uuid line: the UUID is stored as zeros");
    }
    if (CarriesGpioMap(layout)) {
      // This must come before the copy into FContent, which would otherwise carry the bank byte
      // from before the keywords were packed.
      FBank0.bankDrive = GpioBankByte(FBank0Control);
      FContent.gpio = FBank0;
      if (FBank1) {
        FBank1->bankDrive = GpioBankByte(FBank1Control);
        FContent.gpioBank1 = FBank1;
      }
    }
    // With current_supply 3000 and later current_supply 0, the current ends at 0 but
    // supplyAtomAtZero is set.
    FLine = FSupplyLine;
    // Once a current above 0 made the atom, a later 0 stays in it.
    FContent.supplyAtomAtZero = FSupplyAboveZero && FContent.currentSupply == 0;
    if (FContent.HasPowerAtom() && layout != ilHatPlus) Refuse("current_supply: only a HAT+ has a power-supply atom");
    DeviceTree();
    // Runs before the custom files are appended, while customs and FCustomLines are still equally
    // long. The files have no line to name, so their refusal is thrown without one.
    for (size_t i = 0; i < FCustomLines.size(); ++i) {
      FLine = FCustomLines[i];
      if (FContent.customs[i].empty()) Refuse("the custom_data holds no data: the Pi drops the HAT node for it");
    }
    for (const std::vector<uint8_t>& file : FSources.customFiles) {
      if (file.empty()) throw Refusal("A custom file is empty: the Pi drops the HAT node for an empty atom.");
      FContent.customs.push_back(file);
    }
    FContent.layout = layout;
  }

  // The dt_blob or the DT file given beside the text: a compiled overlay in the
  // HAT layout, else an overlay's name.
  void DeviceTree() {
    const TImageLayout layout = FSources.layout;
    // Refusals and warnings about the device tree point at the dt_blob line. Those about the DT
    // file itself are thrown directly, without a line.
    FLine = FDtLine;
    // Tested first, so an empty dt_blob is refused even when a DT file would replace it.
    if (FDtLine != 0 && FContent.deviceTree.empty()) Refuse("the dt_blob holds no data");
    if (FSources.dtFile) {
      if (!IsCompiledOverlay(*FSources.dtFile))
        throw Refusal("The DT file is no compiled overlay: it does not start with d0 0d fe ed. An overlay's name "
                      "goes into a dt_blob.");
      if (layout == ilHatPlus)
        throw Refusal("The DT file is a compiled overlay, which only the HAT layout has: a HAT+ names its overlay "
                      "in a dt_blob",
                      0, true);
      if (FDtLine != 0) Warn("the DT file given replaces this dt_blob");
      FContent.deviceTree = *FSources.dtFile;
      return;
    }
    // Filled only by a dt_blob at this point, so FLine names a real line in the refusals below.
    const std::vector<uint8_t>& dt = FContent.deviceTree;
    if (dt.empty()) return;
    if (IsCompiledOverlay(dt)) {
      if (layout == ilHatPlus)
        RefuseForHat("the dt_blob is a compiled overlay, which only the HAT layout has: a HAT+ names its overlay");
      return;
    }
    const std::string problem = OverlayNameProblem(dt);
    if (!problem.empty())
      Refuse("the overlay name \"" + EscapedText(std::string(dt.begin(), dt.end())) + "\" " + problem);
  }

  static constexpr const char* GpioMapForHatOnly = "this text carries a GPIO map, which only the HAT layout has";

  const TSettingsSources& FSources;
  TImageContent FContent;
  std::vector<std::string> FWarnings;
  int FLine = 0;
  bool FCut = false;  // the line being read was cut at a '#'
  // The hex block open, and its keyword; the text block open, and its line.
  std::vector<uint8_t>* FHex = nullptr;
  std::string FHexKeyword;
  std::vector<uint8_t>* FText = nullptr;
  int FTextLine = 0;
  int FDtLine = 0, FSupplyLine = 0;
  bool FSupplyAboveZero = false;
  std::vector<int> FCustomLines;
  std::map<std::string, int> FBankLines;  // each bank keyword's line
  bool FUuidSet = false;
  std::optional<TNamedFile> FNamedDtFile;
  TGpioSettings FBank0;
  std::optional<TGpioBank1Settings> FBank1;
  TGpioBankControl FBank0Control, FBank1Control;
};
}  // namespace

TSettingsContent ReadSettingsText(const TSettingsSources& sources) { return TSettingsReader(sources).Read(); }

TSettingsImage BuildSettingsImage(const TSettingsSources& sources, uint32_t capacity) {
  TSettingsContent read = ReadSettingsText(sources);
  TSettingsImage image;
  // Moved before the failure check, so the warnings reach the caller for a refused text too.
  image.warnings = std::move(read.warnings);
  if (read.failure.Failed()) {
    image.failure = std::move(read.failure);
    return image;
  }
  // From here on a failure is the builder's own, such as one about the capacity, and is passed on
  // together with whatever bytes it returned.
  TBuiltImage built = BuildImage(read.content, capacity);
  image.bytes = std::move(built.bytes);
  image.failure = std::move(built.failure);
  return image;
}
