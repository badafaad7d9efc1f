/*
 * Turns the remembered settings into a write-protect plan and a production request, and words what
 * is wrong with them. ProductionProblem checks settings by building the same kind of request a run
 * uses, so dialog and run follow one set of rules. It maps the field at fault to a dialog widget,
 * while ProductionProblemText supplies the wording for both the dialog and a run that cannot open.
 */
#include "board_settings.h"

// An empty text is accepted as no line at all; other text must parse.
TFieldProblem WriteProtectProblem(const TWriteProtectSetting& setting) {
  if (setting.line.empty() || ParseGpioLineSpec(setting.line)) return {};
  return {"eWpLine", "\"" + setting.line +
                         "\" is no GPIO line: give its name, such as GPIO26, or its chip and offset, such as "
                         "gpiochip0:26."};
}

// The plan gets its line and the GPIO access together or not at all: empty or unparsable text
// returns it as constructed.
TWriteProtectPlan WriteProtectPlanOf(const TWriteProtectSetting& setting, std::shared_ptr<TGpioLines> gpio) {
  TWriteProtectPlan plan;
  if (const std::optional<TGpioLineSpec> line = ParseGpioLineSpec(setting.line)) {
    plan.line = TWriteProtectLine{*line, setting.activeLow};
    plan.gpio = std::move(gpio);
  }
  return plan;
}

TProductionRequest ProductionRequestOf(const TSettings& settings, const TEpromBuffer& image, TLayoutFamily family) {
  const TProductionSettings& p = settings.production;
  TProductionRequest r;
  // Place, capacity and page size are the settings' here; OpenRunForScreen overwrites all three
  // with the controller's before its check.
  r.place = settings.place;
  r.capacity = settings.capacity;
  r.pageSize = settings.pageSize;
  r.wpLine = settings.writeProtect.line;
  r.wpActiveLow = settings.writeProtect.activeLow;
  r.image = image;
  r.fallback = family;
  // The window writes every byte of the image on screen, as Flash does.
  r.range = frChip;
  r.serialStart = p.serialStart;
  r.serialFormat = p.serialFormat;
  r.serialsScanned = p.serialsScanned;
  r.macBlock = p.macBlock;
  // Without a block the request keeps its own default count, whatever number the settings hold.
  if (!p.macBlock.empty()) r.macsPerBoard = p.macsPerBoard;
  r.customTemplate = p.customTemplate;
  // Empty texts leave the optionals unset. OpenRunForScreen asks for a log only when both are
  // unset, so a copied empty string would skip that question.
  if (!p.log.empty()) r.log = p.log;
  if (!p.registry.empty()) r.registry = p.registry;
  r.station = p.station;
  r.operatorName = p.operatorName;
  r.uuidNamespace = p.uuidNamespace;
  // Program next board is one board a click; the station view waits for boards
  // on the jig unless set not to.
  r.waitForBoard = false;
  return r;
}

TFieldProblem ProductionProblem(const TProductionSettings& production) {
  // Only the production part is filled in; the rest is checked at its defaults.
  TSettings settings;
  settings.production = production;
  const std::optional<TRequestProblem> problem = CheckProductionRequest(ProductionRequestOf(settings, {}, {}));
  // The image is the one on screen when a board is programmed, not the settings'.
  if (!problem || problem->field == TRequestField::Image) return {};
  // The Production dialog's field at fault.
  const char* field = "";
  switch (problem->field) {
    case TRequestField::SerialStart: field = "sbSerialStart"; break;
    case TRequestField::SerialFormat: field = "eSerialFormat"; break;
    case TRequestField::MacBlock: field = "eMacBlock"; break;
    case TRequestField::MacsPerBoard: field = "sbMacsPerBoard"; break;
    case TRequestField::CustomTemplate: field = "fcbTemplate"; break;
    case TRequestField::Registry: field = "eRegistry"; break;
    case TRequestField::UuidNamespace: field = "eUuidNamespace"; break;
    case TRequestField::Log: field = "eLog"; break;
    // A field without a widget here still returns its text, with an empty widget name.
    default: break;
  }
  return {field, ProductionProblemText(*problem)};
}

std::string ProductionProblemText(const TRequestProblem& problem) {
  const char* field = "";
  switch (problem.field) {
    case TRequestField::SerialStart: field = "Serial start"; break;
    case TRequestField::SerialFormat: field = "Serial format"; break;
    case TRequestField::MacBlock: field = "MAC block"; break;
    case TRequestField::MacsPerBoard: field = "MACs per board"; break;
    case TRequestField::CustomTemplate: field = "Custom template"; break;
    case TRequestField::Registry: field = "Registry"; break;
    case TRequestField::Log: field = "Log"; break;
    case TRequestField::WriteProtectLine: field = "Write-protect line"; break;
    case TRequestField::UuidNamespace: field = "UUID from serial"; break;
    // Values the window does not give.
    case TRequestField::Image:
    case TRequestField::SerialSource:
    case TRequestField::OnBoardCommand:
    case TRequestField::OnBoardTimeout:
    case TRequestField::CustomCommand:
    case TRequestField::CustomIndex:
    case TRequestField::CustomTimeout:
    case TRequestField::Settle:
    case TRequestField::Count: field = "Production"; break;
  }
  // A bad MAC block reads "MAC block: " and the detail; other kinds of problem drop the detail.
  if (problem.kind == TRequestProblemKind::BadValue)
    return problem.field == TRequestField::Image ? problem.detail : std::string(field) + ": " + problem.detail;
  return std::string(field) + ": needs another setting.";
}
