// Gathering the titles of the desktop's top-level windows.
#include "host/window_titles.h"

#include "platform/text.h"

namespace zelvart {
namespace {

// The longest start of `text` that fits `bytes` bytes in the system code page.
std::string CutToCodePageBytes(const std::string& text, int bytes) {
  std::string out;
  int used = 0;
  for (char32_t cp : platform::ToCodePoints(text)) {
    int w = platform::CharDisplayWidth(cp);
    if (used + w > bytes) break;
    used += w;
    platform::AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace

bool CollectWindowTitle(const TopLevelWindow& window, std::string& titles) {
  constexpr int kBufferBytes = 127;
  std::string title = CutToCodePageBytes(window.title, kBufferBytes);
  std::string class_name = CutToCodePageBytes(window.class_name, kBufferBytes);
  if (window.visible && !window.owned && !title.empty() &&
      platform::Left(class_name, 7) != "Progman") {
    if (!titles.empty()) titles += "$#";
    titles += platform::Trim(title);
  }
  return true;
}

}  // namespace zelvart
