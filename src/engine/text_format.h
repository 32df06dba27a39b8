// Text format codes: horizontal and vertical alignment plus the vertical-writing flag packed
// into one small integer.
#pragma once

namespace zelvart::engine {

// Horizontal alignment h: 0 left, 1 centre, 2 right. Vertical alignment v: 0 bottom, 1 middle,
// 2 top. The format code is h + 3 v, plus 16 when the vertical-writing flag is set.
inline constexpr int kTextFormatFlagBit = 16;

// Builds a format code. `flag` is 0 or -1 (any non-zero value sets the flag). Out-of-range h / v
// are kept in the code as given (masked to the low four bits), so a foreign code reads back
// unchanged. The last three arguments are unused.
int MakeTextFormat(int h, int v, int flag = 0, int unused1 = 0, int unused2 = 0, int unused3 = 0);

// Alignment parts of a format code. A code whose low part is 9..15 (foreign data) yields
// h = part mod 3 and v = part div 3, i.e. v may be 3..5; callers map such values to 0.
int TextFormatHAlign(int format);
int TextFormatVAlign(int format);

// True when the vertical-writing flag is set.
bool TextFormatFlag(int format);

}  // namespace zelvart::engine
