// Packing and unpacking of text format codes.
#include "engine/text_format.h"

namespace zelvart::engine {

int MakeTextFormat(int h, int v, int flag, int /*unused1*/, int /*unused2*/, int /*unused3*/) {
  const int low = (h + 3 * v) & 0x0F;
  return low | (flag != 0 ? kTextFormatFlagBit : 0);
}

int TextFormatHAlign(int format) { return (format & 0x0F) % 3; }

int TextFormatVAlign(int format) { return (format & 0x0F) / 3; }

bool TextFormatFlag(int format) { return (format & kTextFormatFlagBit) != 0; }

}  // namespace zelvart::engine
