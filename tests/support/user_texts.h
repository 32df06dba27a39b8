// What a user reads is Japanese: finds the English words in a text the program shows (a status
// line, a box, a prompt). Words in capitals (DXF, PDF, CSV, EOF) and single letters are names,
// not English; a word with a small letter in it is English.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart::testing {

inline std::vector<std::string> EnglishWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto end_word = [&] {
    bool small = false;
    for (char c : word) small = small || (c >= 'a' && c <= 'z');
    if (word.size() >= 2 && small) words.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      word += c;
    } else {
      end_word();
    }
  }
  end_word();
  return words;
}

// Whether `text` says something in Japanese: it has characters beyond ASCII and no English word.
inline bool ReadsAsJapanese(std::string_view text) {
  bool beyond_ascii = false;
  for (char c : text) beyond_ascii = beyond_ascii || static_cast<unsigned char>(c) >= 0x80;
  return beyond_ascii && EnglishWords(text).empty();
}

}  // namespace zelvart::testing
