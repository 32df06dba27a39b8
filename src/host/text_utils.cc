// Splitting at a delimiter and the display-width tests of texts.
#include "host/text_utils.h"

#include "platform/text.h"

namespace zelvart {

std::vector<std::string> SplitToArray(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces;
  // Handled before the loop because an empty delimiter matches at every start without moving it,
  // so the loop would never end.
  if (delimiter.empty()) {
    if (!text.empty()) pieces.emplace_back(text);
    return pieces;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t pos = text.find(delimiter, start);
    if (pos == std::string_view::npos) {
      if (start < text.size()) pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, pos - start));
    // The search resumes behind the whole delimiter, so matches never overlap: "aaa" split at "aa"
    // gives "" and "a".
    start = pos + delimiter.size();
  }
}

int DisplayWidth(std::string_view text) { return static_cast<int>(platform::DisplayWidth(text)); }

int ClassifyCharWidth(std::string_view text) {
  bool single = false, dual = false;
  for (char32_t cp : platform::ToCodePoints(text)) {
    if (platform::CharDisplayWidth(cp) == 2) {
      dual = true;
    } else {
      single = true;
    }
    // With both widths seen, no later character can change the answer.
    if (single && dual) return 2;
  }
  return dual ? 1 : 0;
}

}  // namespace zelvart
