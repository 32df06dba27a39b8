// Alignment codes of texts.
#include "host/text_alignment.h"

#include <optional>

#include "engine/text_format.h"

namespace zelvart {

// The range test comes first because a bad pair could otherwise pass for a real code: h 3, v 0
// would give 3, the code of h 0, v 1.
int AlignCode(int h, int v) {
  if (h < 0 || h > 2 || v < 0 || v > 2) return 0;
  return h + 3 * v;
}

int TextAlignCode(const engine::EngineDocument& doc, std::int32_t id, int& h, int& v) {
  const std::optional<engine::EngineTextAttributes> attrs = doc.GetTextAttributes(id);
  const int format = attrs ? attrs->Format() : 0;
  h = engine::TextFormatHAlign(format);
  v = engine::TextFormatVAlign(format);
  return AlignCode(h, v);
}

}  // namespace zelvart
