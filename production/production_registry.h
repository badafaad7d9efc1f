// The registry of every board programmed: one row each, with the serial, MACs
// and UUID it was given, so that none is ever handed out twice, whichever
// station of the line asks.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hat_types.h"
#include "mac_block.h"
#include "serial_format.h"

// The registry could not be reached or refused a change; the text says which.
struct TRegistryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Allocate gave up when asked to, while another station held the registry;
// nothing was taken.
struct TRegistryStopped : TRegistryError {
  using TRegistryError::TRegistryError;
};

// A scanned serial refused: a passed board, or one being programmed, has it.
struct TSerialTaken : TRegistryError {
  using TRegistryError::TRegistryError;
};

// The registry named is not there, and was not to be made.
struct TRegistryMissing : TRegistryError {
  using TRegistryError::TRegistryError;
};

// The result of a board allocated and not finished yet: the station stopped or
// lost the registry while programming it. Its serial and MACs stay taken.
constexpr const char* BoardInProgress = "programming";

struct TAllocationRequest {
  int64_t serialStart = 1;  // the first serial number, or the next after the highest taken
  TSerialFormat serialFormat;
  // The board's serial as scanned, in place of the next number: refused when a
  // passed board (or one in progress) has it; one only failed boards had is
  // given again, to the same board tried again.
  std::optional<std::string> scannedSerial;
  std::optional<TMacBlock> macBlock;
  unsigned macsPerBoard = 0;
  std::optional<TGUID> uuidNamespace;  // the board's UUID from its serial, or else a fresh one
  std::function<TGUID()> freshUuid;
  std::string station, operatorName;
  std::string device;  // the jig's bus device, and the chip's address on it
  int address = 0;
  std::time_t when = 0;
  // Asked in short steps while another station holds the registry: true gives
  // up (TRegistryStopped). Unset: waits as long as the registry lets it.
  std::function<bool()> stopRequested;
};

// How a board ended, as its row keeps it.
struct TBoardFinish {
  std::string result;  // passed or failed
  std::string reason;  // why it failed; empty when it passed
  std::string imageSha256, readBackSha256;  // of the image it was given, and of what the chip gave back
  double seconds = 0;  // from its data to its verify's end
  std::string note;    // a warning beside the result (the command run after it failed)
};

struct TBoardRecord {
  int64_t id = 0;
  std::string time, station, operatorName, device;
  int address = 0;
  std::string uuid, serial;  // uuid in canonical text
  std::optional<int64_t> serialNumber;  // none for a serial scanned, not counted
  std::vector<std::string> macs;
  std::string result;  // passed, failed or BoardInProgress
  std::string reason, imageSha256, readBackSha256, note;
  double seconds = 0;
};

// The schema a registry is brought to when it is opened: 1 had neither a
// version nor the operator, device, address, reason, read-back digest, seconds
// and note of each row, and held each serial and UUID once.
constexpr int RegistrySchemaVersion = 2;

class TProductionRegistry {
 public:
  virtual ~TProductionRegistry() = default;
  // The next serial, the next MACs of the block and the UUID, taken in one
  // transaction no other station can win at the same time, and recorded as in
  // progress. Throws TRegistryError, and nothing is taken.
  virtual TBoardRecord Allocate(const TAllocationRequest& request) = 0;
  // How the board ended.
  virtual void Finish(int64_t id, const TBoardFinish& finish) = 0;
  // Takes back the allocation of a board stopped before its first write: it
  // leaves no row, and its serial and MACs go to the next board when no later
  // one was taken.
  virtual void Release(int64_t id) = 0;
  // The boards still BoardInProgress: programming now, or left so by a station
  // that stopped or lost the registry; each to be checked.
  virtual std::vector<TBoardRecord> Unfinished() = 0;
  virtual std::vector<TBoardRecord> Boards() = 0;
  // Every row with this serial, UUID (any of its written forms) or MAC, oldest first.
  virtual std::vector<TBoardRecord> Find(const std::string& key) = 0;
};

// The SQLite file a run records in when none is named, beside its log.
constexpr const char* DefaultRegistryName = "production.sqlite";

// A postgresql:// or postgres:// URL reaches a server; anything else is the
// SQLite file.
bool IsServerRegistry(const std::string& where);
// where as a message names it: of a URL, its host, port, database and user
// alone, so that an error on a shared screen or log gives no password away.
std::string RegistryText(const std::string& where);
// Whether a registry file that is not there is made (a server's database is never made).
enum class TRegistryOpening { CreateIfMissing, MustExist };
// Throws TRegistryMissing for a file that is not there and must exist, TRegistryError else.
std::unique_ptr<TProductionRegistry> OpenRegistry(const std::string& where,
                                                  TRegistryOpening opening = TRegistryOpening::CreateIfMissing);
