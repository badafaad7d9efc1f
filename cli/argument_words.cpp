/*
 * Keeps the words and a null-terminated pointer array into them, which a parser may rearrange.
 */
#include "argument_words.h"

TArgumentWords::TArgumentWords(const std::string& program, std::vector<std::string> words) {
  FWords.reserve(words.size() + 1);
  FWords.push_back(program);
  for (std::string& word : words) FWords.push_back(std::move(word));
  // Pointers are taken after the last push_back, since growing FWords could move the characters.
  for (std::string& word : FWords) FPointers.push_back(word.data());
  FPointers.push_back(nullptr);
  FArgc = static_cast<int>(FWords.size());
  FArgv = FPointers.data();
}

std::vector<std::string> TArgumentWords::Left() const {
  std::vector<std::string> left;
  for (int i = 1; i < FArgc; ++i) left.emplace_back(FArgv[i]);
  return left;
}
