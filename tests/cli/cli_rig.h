// zorvane-cli run in the test's process, on a simulated chip, with string
// streams for standard input, output and error.
#pragma once

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hat_image_writer.h"
#include "recording_gpio_lines.h"
#include "run_cli.h"
#include "sim_24cxx.h"
#include "temp_dir.h"

struct TCliResult {
  int status;
  std::string out, err;
};

// A platform HAT image (CRC-16/ARC, reversed UUID): header, vendor "ACME"/"Board", GPIO map.
constexpr const char* BoardUuid = "f325ec9b-256a-49ef-800b-06e10b83ccf4";
inline std::vector<uint8_t> BoardImage(uint32_t size = 4096, bool spoilGpioCrc = false) {
  THatImageWriter w(size);
  w.Crc(TWriterCrc::Arc).Header(2);
  w.Vendor(0, THatImageWriter::UuidBytes(BoardUuid, TWriterUuidOrder::Reversed), 1, 1, "ACME", "Board");
  w.Gpio(1, 0, 0, std::vector<uint8_t>(28, 0));
  if (spoilGpioCrc) w.SpoilLastCrc();
  w.Eeplen();
  return w.Image();
}

inline std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct TCliRig {
  std::shared_ptr<TSimClock> clock = std::make_shared<TSimClock>();
  std::shared_ptr<TSim24Cxx> chip = TSim24Cxx::For(ec32, clock);
  std::shared_ptr<TI2cDevice> device = chip;  // what the command line reaches: the chip unless replaced
  std::shared_ptr<TRecordingGpioLines> gpio =
      std::make_shared<TRecordingGpioLines>([clock = clock] { return static_cast<uint64_t>(clock->Now().count()); });
  std::atomic<int> stop{0};  // the stop signal, as the handlers store it
  std::string input;  // standard input
  bool inIsTerminal = false, errIsTerminal = false, outIsTerminal = false;
  TTempDir dir;
  TSystemRoot root;  // where the adapters' names are read
  uid_t user = 0;    // whose access the checks look at

  std::string operator/(const std::string& name) const { return dir / name; }
  // The words with each %NAME made the file NAME in the rig's folder.
  std::vector<std::string> InDir(const std::vector<std::string>& words) const {
    std::vector<std::string> args;
    for (const std::string& word : words) args.push_back(word[0] == '%' ? dir / word.substr(1) : word);
    return args;
  }

  TCliResult Run(const std::vector<std::string>& args) {
    std::istringstream in(input);
    std::ostringstream out, err;
    TCliEnvironment env(device, clock, in, out, err, stop);
    env.inIsTerminal = inIsTerminal;
    env.errIsTerminal = errIsTerminal;
    env.outIsTerminal = outIsTerminal;
    env.gpio = gpio;
    env.root = root;
    env.user = user;
    std::vector<std::string> words = {"zorvane-cli"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int status = RunCli(static_cast<int>(words.size()), argv.data(), env);
    return {status, out.str(), err.str()};
  }
};
