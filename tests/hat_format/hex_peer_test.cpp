// Our HEX files against the tools people already trust: srecord and Python's intelhex.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "hex_text.h"
#include "part_sizes.h"
#include "temp_dir.h"

namespace {
// The Debian module lives with the system interpreter, whatever python3 is first on PATH.
constexpr const char* Python = "/usr/bin/python3";

struct TRun {
  int status;
  std::string output;
};

// Runs a shell command with its output in a file of dir; a missing tool shows as status 127.
TRun RunTool(const TTempDir& dir, const std::string& command) {
  const std::string log = dir / "tool.log";
  const int raw = std::system((command + " >'" + log + "' 2>&1").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(log)};
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEpromBuffer Pattern(size_t size) {
  TEpromBuffer bytes(size);
  uint32_t x = 12345;
  for (uint8_t& b : bytes) {
    x = x * 1103515245 + 12345;
    b = static_cast<uint8_t>(x >> 16);
  }
  return bytes;
}

// As srec_info shows the range from 0, with two more digits past 16 address bits.
std::string Range(size_t size) {
  char text[24];
  std::snprintf(text, sizeof text, size > 0x10000 ? "000000 - %06zX" : "0000 - %04zX", size - 1);
  return text;
}

const TEpromCapacity AllCapacities[] = {ec16, ec32, ec64, ec128, ec256, ec512, ec1024};

// Our text of a patterned image of each size, in a file for the peer to read.
struct TSavedImage {
  explicit TSavedImage(TEpromCapacity capacity) : image(Pattern(CapacityBytes[capacity])) {
    WriteText(file, HexFileText(image));
  }
  TTempDir dir;
  const TEpromBuffer image;
  const std::string file = dir / "ours.hex";
};
}  // namespace

TEST(HexPeers, FileFromSrecCatLoadsToTheSameBytes) {
  for (TEpromCapacity capacity : AllCapacities) {
    TTempDir dir;
    const TEpromBuffer bytes = Pattern(CapacityBytes[capacity]);
    WriteText(dir / "image.bin", std::string(bytes.begin(), bytes.end()));
    const TRun run = RunTool(dir, "srec_cat " + Quoted(dir / "image.bin") + " -Binary -o " + Quoted(dir / "theirs.hex") +
                                  " -Intel");
    ASSERT_EQ(0, run.status) << run.output;

    TEpromBuffer image(bytes.size(), 0);
    const TDecodeOutcome outcome = DecodeHexText(ReadText(dir / "theirs.hex"), image);
    EXPECT_TRUE(outcome.warnings.empty()) << capacity;
    EXPECT_EQ(bytes, image) << capacity;
  }
}

TEST(HexPeers, SrecordAcceptsOurFileAndReadsTheSameBytes) {
  for (TEpromCapacity capacity : AllCapacities) {
    TSavedImage saved(capacity);
    const TRun info = RunTool(saved.dir, "srec_info " + Quoted(saved.file) + " -Intel");
    EXPECT_EQ(0, info.status) << info.output;
    EXPECT_NE(std::string::npos, info.output.find("Data:   " + Range(CapacityBytes[capacity])))
        << info.output;

    const std::string bin = saved.dir / "back.bin";
    const TRun cat = RunTool(saved.dir, "srec_cat " + Quoted(saved.file) + " -Intel -o " + Quoted(bin) + " -Binary");
    ASSERT_EQ(0, cat.status) << cat.output;
    const std::string back = ReadText(bin);
    EXPECT_EQ(saved.image, TEpromBuffer(back.begin(), back.end())) << capacity;
  }
}

TEST(HexPeers, PythonIntelhexAcceptsOurFileAndReadsTheSameBytes) {
  const char* script =
      "import sys, intelhex\n"
      "ih = intelhex.IntelHex(sys.argv[1])\n"
      "print(ih.minaddr(), ih.maxaddr())\n"
      "ih.tobinfile(sys.argv[2])\n";
  for (TEpromCapacity capacity : AllCapacities) {
    TSavedImage saved(capacity);
    WriteText(saved.dir / "read.py", script);
    const std::string bin = saved.dir / "back.bin";
    const TRun run = RunTool(saved.dir, std::string(Python) + " " + Quoted(saved.dir / "read.py") + " " +
                                        Quoted(saved.file) + " " + Quoted(bin));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_EQ("0 " + std::to_string(CapacityBytes[capacity] - 1) + "\n", run.output);
    const std::string back = ReadText(bin);
    EXPECT_EQ(saved.image, TEpromBuffer(back.begin(), back.end())) << capacity;
  }
}
