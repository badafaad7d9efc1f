#include "production_run.h"

#include <glib.h>

#include <filesystem>

#include "attempt.h"
#include "board_command.h"
#include "board_recorders.h"
#include "custom_template.h"
#include "mac_block.h"
#include "production_log.h"
#include "production_registry.h"
#include "serial_format.h"
#include "text_files.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
constexpr int64_t DefaultOnBoardSeconds = 30;
// A scanned serial longer than this is no label's.
constexpr size_t MostScannedSerial = 64;

constexpr const char* NothingCarriesSerial =
    "the serial and MACs are only in the registry: nothing on the board will carry them";

// The request's values as the registry and the board step take them; the
// request has passed CheckProductionRequest.
TAllocationRequest AllocationOf(const TProductionRequest& r, const TProductionSeams& seams) {
  TAllocationRequest a;
  std::string unused;
  a.serialStart = r.serialStart;
  a.serialFormat = *TSerialFormat::Parse(r.serialFormat, unused);
  if (!r.macBlock.empty()) {
    a.macBlock = ParseMacBlock(r.macBlock, unused);
    a.macsPerBoard = static_cast<unsigned>(r.macsPerBoard.value_or(1));
  }
  if (!r.uuidNamespace.empty()) a.uuidNamespace = ParseUuidText(r.uuidNamespace);
  a.freshUuid = seams.freshUuid ? seams.freshUuid : [] { return SystemUuid(); };
  a.station = r.station.empty() ? g_get_host_name() : r.station;
  a.operatorName = r.operatorName.empty() ? g_get_user_name() : r.operatorName;
  a.device = r.place.devicePath;
  a.address = r.place.address;
  return a;
}

// The line a scanner typed, without the spaces and line end around it; empty
// for a blank line.
std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// Why a scanned serial cannot be a board's, or empty: it goes into the
// registry, the CSV log and the board's custom atom.
std::string ScannedSerialProblem(const std::string& serial) {
  if (serial.size() > MostScannedSerial)
    return "The serial scanned, \"" + serial.substr(0, MostScannedSerial) + "…\", is longer than " +
           std::to_string(MostScannedSerial) + " characters: no serial.";
  for (const char c : serial)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "The serial scanned holds a control character: no serial.";
  if (!g_utf8_validate(serial.data(), static_cast<gssize>(serial.size()), nullptr))
    return "The serial scanned is no UTF-8 text: no serial.";
  return "";
}

TBoardPlan PlanOf(const TProductionRequest& r, const TProductionSeams& seams) {
  TBoardPlan plan;
  plan.custom.command = r.customCommand;
  if (r.customIndex) plan.custom.index = static_cast<uint16_t>(*r.customIndex);
  if (r.customTimeout) plan.custom.commandTimeout = std::chrono::seconds(*r.customTimeout);
  if (!r.wpLine.empty()) {
    plan.writeProtect.line = TWriteProtectLine{*ParseGpioLineSpec(r.wpLine), r.wpActiveLow};
    plan.writeProtect.gpio = seams.gpio;
  }
  if (!r.onBoardCommand.empty()) {
    std::string unused;
    plan.afterBoard = *BoardCommandWords(r.onBoardCommand, unused);
    plan.afterBoardTimeout = std::chrono::seconds(r.onBoardTimeout.value_or(DefaultOnBoardSeconds));
  }
  plan.fallback = r.fallback;
  plan.range = r.range;
  plan.clock = seams.clock;
  return plan;
}

class TRun : public TProductionRun {
 public:
  TRun(TProductionRequest request, TProductionSeams seams)
      : FRequest(std::move(request)), FSeams(std::move(seams)), FPlan(PlanOf(FRequest, FSeams)),
        FRegistryPlace(ProductionRegistryPlace(FRequest)) {}

  // The template read, the log and the registry opened; the failure when one cannot be.
  void Open(TRunOpening& opening) {
    if (!FRequest.customTemplate.empty()) {
      opening.failure = Attempt([&] { FPlan.custom.templateText = ReadFileText(FRequest.customTemplate); });
      if (opening.failure.Failed()) return;
      if (std::string why = CustomTemplateProblem(FRequest.customTemplate, FPlan.custom.templateText); !why.empty()) {
        opening.problem = TRequestProblem{TRequestField::CustomTemplate, TRequestProblemKind::BadValue, why,
                                          TRequestField::CustomTemplate};
        return;
      }
    }
    // Named and not there: a typo would start serials and MACs at 1 again. Seen
    // before the log is made, so that a refused run leaves nothing behind.
    const bool mustExist = FRequest.registry && !FRequest.createRegistry;
    if (mustExist && !IsServerRegistry(FRegistryPlace) && !std::filesystem::exists(FRegistryPlace)) {
      opening.registryMissing = true;
      opening.failure = FailureOf(TFailureKind::FileError, "The registry " + FRegistryPlace + " does not exist.");
      return;
    }
    if (FRequest.log) {
      opening.failure = Attempt([&] { FLog.emplace(*FRequest.log); });
      if (opening.failure.Failed()) return;
    }
    try {
      FRegistry = OpenRegistry(FRegistryPlace,
                               mustExist ? TRegistryOpening::MustExist : TRegistryOpening::CreateIfMissing);
    } catch (const TRegistryMissing& missing) {
      opening.registryMissing = true;
      opening.failure = FailureOf(TFailureKind::FileError, missing.what());
      return;
    } catch (const TRegistryError& error) {
      opening.failure = FailureOf(TFailureKind::FileError, error.what());
      return;
    }
    try {
      for (const TBoardRecord& row : FRegistry->Unfinished()) opening.notes.push_back(UnfinishedNote(row));
    } catch (const TRegistryError& error) {
      opening.failure = FailureOf(TFailureKind::FileError, error.what());
      return;
    }
    FRecorder.emplace(*FRegistry, AllocationOf(FRequest, FSeams), FLog ? &*FLog : nullptr);
    // A scanned serial is on the board's label; MACs handed out would not be.
    if (!FPlan.custom.Any() && (!FRequest.serialsScanned || !FRequest.macBlock.empty()))
      opening.notes.push_back(NothingCarriesSerial);
    if (FLog && FLog->HasThreeColumns())
      opening.notes.push_back("the log " + *FRequest.log + " has the columns " + ThreeColumnLogHeader +
                              " alone: its boards get those three, and the registry keeps the rest");
  }

  TBoardOutcome ProgramNext(TChipAccess& chip, TChipJob& job, const TWriting& writing) override {
    FSerialRefused = false;
    if (FRequest.serialsScanned) {
      std::optional<std::string> serial;
      // A blank line is a scan that read nothing: the next one is waited for.
      while ((serial = FSeams.scanSerial ? FSeams.scanSerial() : std::nullopt) && Trimmed(*serial).empty()) {
      }
      TBoardOutcome none;
      if (!serial) {
        // Stopped while the scanner waited: the board got nothing, and counts for nothing.
        if (job.StopRequested())
          none.setup = FailureOf(TFailureKind::Cancelled, "Stopped before the board was given a serial.");
        else
          FSerialsEnded = true;
        return none;
      }
      if (const std::string why = ScannedSerialProblem(Trimmed(*serial)); !why.empty()) {
        FSerialRefused = true;
        none.setup = FailureOf(TFailureKind::Declined, why);
        return none;
      }
      FRecorder->ScannedSerial(Trimmed(*serial));
    }
    chip.SetCapacity(FRequest.capacity);
    chip.SetPageSize(FRequest.pageSize);
    TTellingRecorder recorder(*FRecorder, writing);
    TBoardOutcome outcome = ProgramBoard(chip, FRequest.image, FPlan, recorder, job);
    FSerialRefused = FRecorder->SerialTaken();
    // A board stopped unwritten took nothing and counts for nothing.
    if (outcome.allocated && !outcome.StoppedUnwritten())
      ++(!outcome.Passed() ? FCounts.failed : outcome.record.Failed() ? FCounts.passedUnrecorded : FCounts.passed);
    return outcome;
  }

  bool SerialsEnded() const override { return FSerialsEnded; }
  bool SerialRefused() const override { return FSerialRefused; }
  const TProductionCounts& Counts() const override { return FCounts; }
  const TProductionRequest& Request() const override { return FRequest; }
  const std::string& RegistryPlace() const override { return FRegistryPlace; }

 private:
  // Tells the front end the board's data as soon as the registry gave it.
  struct TTellingRecorder : TBoardRecorder {
    TTellingRecorder(TBoardRecorder& inner, const TWriting& writing) : inner(inner), writing(writing) {}
    TFailure Allocate(TBoardData& board, const std::function<bool()>& stop) override {
      TFailure failure = inner.Allocate(board, stop);
      if (!failure.Failed() && writing) writing(board);
      return failure;
    }
    TFailure Record(const TBoardOutcome& board) override { return inner.Record(board); }
    TFailure Release() override { return inner.Release(); }
    TBoardRecorder& inner;
    const TWriting& writing;
  };

  // A row a station left "programming" (it stopped, or lost the registry,
  // after the board's allocation): the board may be written, unrecorded.
  std::string UnfinishedNote(const TBoardRecord& row) const {
    return "the registry " + RegistryText(FRegistryPlace) + " holds board " + row.serial + " of station " +
           row.station + ", left \"" + BoardInProgress + "\" since " + row.time + ": it may be written; check it";
  }

  TProductionRequest FRequest;
  TProductionSeams FSeams;
  TBoardPlan FPlan;
  std::string FRegistryPlace;
  std::optional<TProductionLog> FLog;
  std::unique_ptr<TProductionRegistry> FRegistry;
  std::optional<TRegistryRecorder> FRecorder;
  TProductionCounts FCounts;
  bool FSerialsEnded = false;
  bool FSerialRefused = false;
};
}  // namespace

std::string ProductionRegistryPlace(const TProductionRequest& r) {
  if (r.registry) return *r.registry;
  if (!r.log) return DefaultRegistryName;
  return (std::filesystem::path(*r.log).parent_path() / DefaultRegistryName).string();
}

TRunOpening OpenProductionRun(const TProductionRequest& request, TProductionSeams seams) {
  TRunOpening opening;
  opening.problem = CheckProductionRequest(request);
  if (opening.problem) return opening;
  if (!seams.clock) seams.clock = SystemClock();
  auto run = std::make_unique<TRun>(request, std::move(seams));
  run->Open(opening);
  if (!opening.problem && !opening.failure.Failed()) opening.run = std::move(run);
  return opening;
}
