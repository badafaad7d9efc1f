// Words of a command line in the form GLib's option parser takes and changes.
#pragma once

#include <string>
#include <vector>

class TArgumentWords {
 public:
  // program stands in for argv[0].
  TArgumentWords(const std::string& program, std::vector<std::string> words);
  TArgumentWords(const TArgumentWords&) = delete;
  TArgumentWords& operator=(const TArgumentWords&) = delete;

  int& Argc() { return FArgc; }
  char**& Argv() { return FArgv; }
  // The words the parser left, without argv[0].
  std::vector<std::string> Left() const;

 private:
  std::vector<std::string> FWords;
  std::vector<char*> FPointers;
  int FArgc;
  char** FArgv;
};
