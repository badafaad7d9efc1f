// The image, its decoded atoms, the chip and the last error in one object, over
// the use cases (eeprom_tasks): what the window keeps between its commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "atom_decoder.h"
#include "chip_access.h"
#include "chip_clock.h"
#include "chip_job.h"
#include "crc16.h"
#include "error_messages.h"
#include "failure.h"
#include "flash_range.h"
#include "hat_types.h"
#include "i2c_device.h"
#include "image_builder.h"
#include "image_edits.h"
#include "chip_tasks.h"
#include "image_file_tasks.h"
#include "image_layout.h"
#include "part_sizes.h"
#include "write_outcome.h"

// Transfer block of the single-byte operations: address high, address low, data.
struct TAddrValue {
  bool selector = false;
  std::array<uint8_t, 3> bytes{};
  uint8_t& addrHi() { return bytes[0]; }
  uint8_t& addrLo() { return bytes[1]; }
  uint8_t& value() { return bytes[2]; }
};

// What a file load put into the image.
struct TFileLoad {
  std::string name;
  size_t dataBytes = 0;     // 0: nothing was loaded, the image is as it was before
  size_t droppedBytes = 0;  // the file's bytes beyond the image, lost
};

// Every operation runs on the thread that calls it. While a chip operation runs
// on one thread, call nothing else on the controller from another.
class THat_eeprom_ctlr {
 public:
  // Reaches the chip at place through the kernel's i2c-dev driver. Nothing is
  // opened or read yet: the first chip operation opens and binds the device.
  explicit THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place = {});
  // Same, through the given device and clock.
  THat_eeprom_ctlr(TEpromCapacity capacity, TChipPlace place, std::shared_ptr<TI2cDevice> device,
                   std::shared_ptr<TClock> clock);
  THat_eeprom_ctlr(const THat_eeprom_ctlr&) = delete;
  THat_eeprom_ctlr& operator=(const THat_eeprom_ctlr&) = delete;

  const TAtoms& Atoms() const { return FDecoded.atoms; }
  // The image as last decoded or built: every atom, checked, and its problems.
  const TDecodedImage& Decoded() const { return FDecoded; }
  // The current image array. A holder keeps the array it got even when the
  // controller moves on to a new one (capacity change, chip read).
  std::shared_ptr<const TEpromBuffer> Buffer() const { return FBuffer; }
  const std::string& LastError() const { return FLastError; }
  // What went wrong in words a user can act on; empty when LastError() is.
  const std::string& LastErrorDetail() const { return FLastErrorDetail; }
  TFailureKind LastFailureKind() const { return FLastFailure.kind; }
  // The last failure whole, for a front end that words its hints itself.
  const TFailure& LastFailure() const { return FLastFailure; }
  // What the last operation had to say short of failing, one sentence each; cleared
  // when an operation starts, empty whenever LastError() is not.
  const std::vector<std::string>& LastWarnings() const { return FLastWarnings; }
  bool Initialized() const { return FInitialized; }
  TEpromCapacity Capacity() const { return FCapacity; }
  const TChipPlace& Place() const { return FChip->Place(); }
  // The bus device and address of the chip; the device in use is closed.
  void SetPlace(const TChipPlace& place) { FChip->SetPlace(place); }
  // The chip, for a job that works on it alone while the controller is left untouched.
  std::shared_ptr<TChipAccess> Chip() const { return FChip; }
  // The file the image holds, until another command changes the image: a flash
  // of it writes nothing the file gave, or not all of it.
  const std::optional<TFileLoad>& FileLoad() const { return FFileLoad; }
  // What the last flash or blank wrote to the chip, whether it succeeded or not.
  const TWriteTally& LastWriteTally() const { return FLastWriteTally; }

  void SetCapacity(TEpromCapacity capacity);
  // The page writes' size: the part's own page (psAutomatic, the default) or 8 or 16 bytes.
  void SetPageSize(TPageSize size) { FChip->SetPageSize(size); }
  TPageSize PageSize() const { return FChip->PageSize(); }
  // The layout InitAtoms builds in, and the one a decode takes when no atom's CRC
  // tells. Classic until chosen.
  void SetLayout(TImageLayout layout) { FLayout = layout; }
  TImageLayout Layout() const { return FLayout; }

  // Chip access. The long ones report progress to job and stop at the next page
  // or read piece when it asks them to (kind Cancelled). Flash and blank read the
  // chip first (flash over range: the whole chip unless told), write only the
  // pages that differ and read them back: they succeed only when it matches. A
  // chip that holds the image already is neither written nor read again. Flash
  // asks job before writing onto a chip whose contents repeat like a smaller part's. When a write operation
  // returns, the chip has finished its write cycle, or the failure says it did not.
  void Init(TChipJob& job = NoChipJob());
  uint8_t ReadValue(uint16_t address);
  void WriteValue(uint16_t address, uint8_t value);
  void ReadArray(uint16_t address, TEpromBuffer& data, uint16_t length);
  void WriteArray(uint16_t address, uint16_t length, const TEpromBuffer& image);
  void ReadEeprom(TChipJob& job = NoChipJob());
  void FlashEeprom(TChipJob& job = NoChipJob(), TFlashRange range = frChip);
  // The bytes from address 0 that a flash over range covers.
  uint32_t RangeBytes(TFlashRange range) const;
  void BlankEeprom(TChipJob& job = NoChipJob());
  // Reads one byte: true when a chip answers at the place. When it does not,
  // LastFailureKind() tells a device that cannot be used (DeviceUnavailable)
  // from a chip that is not there or not answering (TransferFailed).
  bool ChipAnswers();
  // Closes the device; the next chip operation opens it again.
  void CloseDevice() { FChip->Close(); }

  // Decoding.
  void ResetAtoms();
  void ParseAtoms();

  // Building. BuildBuffer and SetCustomData decode the image they changed, so
  // that Decoded() describes it; SetCustomData keeps the CRC of the layout the
  // image is in.
  void NewUUID();
  void InitAtoms(const std::string& vendorText, const std::string& productText, uint16_t pid, uint16_t pver);
  void BuildBuffer();
  void SetCustomData(uint16_t index, const uint8_t* source, uint16_t size);
  // The image of content, 0xFF after it, decoded; content the format or the
  // chip cannot hold is refused (kind FormatError) and changes nothing.
  void BuildContent(const TImageContent& content);
  // The image changed in place (image_edits.h), decoded; a refused edit changes nothing.
  void EditImage(const TImageEdit& edit);
  void GetCustomData(uint16_t index, uint8_t* destination, uint16_t size);
  // The image becomes bytes from address 0 and 0xFF after them, as an erased
  // chip holds, and is decoded. More bytes than the image holds are refused
  // (kind FormatError) and change nothing.
  void SetImage(const std::vector<uint8_t>& bytes);
  // What a chip job did, applied once it has ended, as ReadEeprom, FlashEeprom
  // or BlankEeprom would have: the chip's image, or the tally, and the failure
  // (a write's under message).
  void TakeReadOutcome(const TReadOutcome& outcome);
  void TakeWriteOutcome(const char* message, const TWriteOutcome& outcome);

  // Image files. A save replaces the file whole or leaves it as it was; only
  // regular files are read or written. A load changes the image only when the
  // whole file reads without fault; what it could not place, or may have missed,
  // shows in LastWarnings(), and LastError() stays empty.
  // Intel HEX text.
  void SaveHexFile(const std::string& fileName);
  void LoadHexFile(const std::string& fileName);
  // Raw binary: every image byte; a load puts the file's bytes at address 0 and
  // leaves the rest of the image as it was.
  void SaveRawFile(const std::string& fileName);
  void LoadRawFile(const std::string& fileName);
  // By the file-type rule (image_file_format.h): the extension, else for a load the content.
  void SaveImageFile(const std::string& fileName);
  void LoadImageFile(const std::string& fileName);
  // A raw load of bytes already read, such as standard input.
  void LoadRawBytes(std::string_view bytes);

 private:
  // Clears the last error and warnings, as every operation does first.
  void Begin();
  // Stores failure under message, when it is one; true when it was.
  bool Failed(const char* message, const TFailure& failure);
  void Fail(const char* message, TFailureKind kind, const std::string& detail);

  // What both custom payload operations do first: Init when needed, then refuse
  // a missing atom or a size other than its payload's; true when neither applies.
  bool FindCustom(uint16_t index, uint16_t size);

  // A load's outcome into the image, in place, so that holders of the array see the new bytes.
  void TakeLoad(const char* message, const std::string& name, const TLoadOutcome& outcome);
  // The image no longer holds what a file load gave.
  void ImageReplaced() { FFileLoad.reset(); }
  void SaveFile(const char* message, const std::string& fileName, std::optional<TImageFileFormat> format);
  void LoadFile(const char* message, const std::string& fileName, std::optional<TImageFileFormat> format);

  TDecodedImage FDecoded;
  TImageLayout FLayout = ilClassic;
  bool FInitialized = false;
  std::string FLastError;
  std::string FLastErrorDetail;
  std::vector<std::string> FLastWarnings;
  TFailure FLastFailure;
  TEpromCapacity FCapacity = ec32;
  std::shared_ptr<TEpromBuffer> FBuffer;
  TAddrValue FAddrValue;
  std::shared_ptr<TChipAccess> FChip;
  TWriteTally FLastWriteTally;
  std::optional<TFileLoad> FFileLoad;
};
