#include "image_files.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <iterator>
#include <ostream>

#include "capacity_caption.h"
#include "number_text.h"
#include "raw_image.h"
#include "text_files.h"

namespace {
constexpr const char HexExtension[] = ".hex";

bool IsStandardStream(const std::string& path) { return path == StandardStream; }
}  // namespace

bool IsHexFileName(const std::string& path) {
  const size_t n = sizeof HexExtension - 1;
  return path.size() > n && std::equal(path.end() - n, path.end(), HexExtension, [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string InputName(const std::string& path) { return IsStandardStream(path) ? "standard input" : path; }

std::string ReadInput(TCliSession& session, const std::string& path) {
  if (!IsStandardStream(path)) return ReadFileText(path);
  std::istream& in = session.Env().in;
  std::string bytes;
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<size_t>(in.gcount()));
    if (bytes.size() > MaxReadBytes)
      throw TFileError("Could not read standard input: it holds more than " + std::to_string(MaxReadBytes >> 20) +
                       " MiB, far more than any image.");
  }
  if (in.bad()) throw TFileError("Could not read standard input.");
  return bytes;
}

bool LoadImage(TCliSession& session, const std::string& path) {
  THat_eeprom_ctlr& ctlr = session.Ctlr();
  ctlr.SetImage({});
  if (IsStandardStream(path)) {
    try {
      ctlr.LoadRawBytes(ReadInput(session, path));
    } catch (const TFileError& error) {
      session.Say(error.what());
      return false;
    }
  } else if (IsHexFileName(path)) {
    ctlr.LoadHexFile(path);
  } else {
    ctlr.LoadRawFile(path);
  }
  if (!ctlr.LastError().empty()) {
    session.ReportFailure();
    return false;
  }
  session.ReportWarnings();
  return true;
}

bool LoadWholeImage(TCliSession& session, const std::string& path, bool force, const char* verb) {
  if (!LoadImage(session, path)) return false;
  const THat_eeprom_ctlr& ctlr = session.Ctlr();
  if (ctlr.LastLoadDataBytes() == 0) {
    session.Say(std::string("nothing to ") + verb + ": " + InputName(path) + " holds no data.");
    return false;
  }
  const size_t lost = ctlr.LastLoadDroppedBytes();
  if (lost == 0) return true;
  const std::string count = CountText(lost) + (lost == 1 ? " byte" : " bytes");
  if (force) {
    session.Warn(count + " of " + InputName(path) + " beyond the " + CapacityCaption(ctlr.Capacity()) +
                 " are left out (--force).");
    return true;
  }
  session.Say(InputName(path) + " does not fit the " + CapacityCaption(ctlr.Capacity()) + " chosen: " + count +
              " would be lost (--force leaves them out).");
  return false;
}

bool SaveImage(TCliSession& session, const std::string& path) {
  THat_eeprom_ctlr& ctlr = session.Ctlr();
  if (IsStandardStream(path)) {
    const std::string bytes = RawFileBytes(*ctlr.Buffer());
    std::ostream& out = session.Env().out;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      session.Say("Could not write the image to standard output.");
      return false;
    }
    return true;
  }
  if (IsHexFileName(path))
    ctlr.SaveHexFile(path);
  else
    ctlr.SaveRawFile(path);
  if (!ctlr.LastError().empty()) {
    session.ReportFailure();
    return false;
  }
  return true;
}
