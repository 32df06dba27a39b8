// DXF string decoding, escapes and MTEXT formatting removal.
#include "engine/io/dxf_text.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/text.h"
#include "platform/text_decoder.h"

namespace zelvart::engine::io {

namespace {

// The digit's value, 0 to 15, in either letter case; -1 for any other character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `n` hex digits at s[i]; -1 when they are not all there.
long ReadHex(std::string_view s, std::size_t i, int n) {
  // Tested before reading, so a cut-off escape at the end of the text fails instead of running
  // past it.
  if (i + n > s.size()) return -1;
  long v = 0;
  for (int k = 0; k < n; ++k) {
    int d = HexDigit(s[i + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Folds ASCII letters alone; bytes from 0x80 up must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The characters a backslash makes part of a stacked fraction's text.
bool IsStackEscape(char c) { return c == ';' || c == '^' || c == '/' || c == '#' || c == '\\'; }

// Where the number of a value code that starts at s[i] ends: a sign, digits with one decimal
// point, and (a relative factor) an "x" after them.
std::size_t AfterNumber(std::string_view s, std::size_t i, bool relative) {
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool point = false, digits = false;
  // A second decimal point ends the number: in "1.2.3" it stops before ".3".
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !point) {
      point = true;
    } else if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
    } else {
      break;
    }
  }
  // The "x" belongs to the number only after a digit: "2.5x;" ends at the ";", while a lone "x" is
  // left as text.
  if (relative && digits && i < s.size() && (s[i] == 'x' || s[i] == 'X')) ++i;
  return i;
}

// NUL, surrogates and values past U+10FFFF become U+FFFD, so a bad number in an escape cannot put
// a NUL or broken UTF-8 into the text.
void AppendCodePoint(std::string& out, std::uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  platform::AppendUtf8(out, static_cast<char32_t>(cp));
}

// Tries the escapes shared by TEXT and MTEXT at s[i] (s[i] == '\\' or '%'). On success appends
// the result, advances i past the escape and returns true.
bool TryCommonEscape(std::string_view s, std::size_t& i, std::string& out) {
  // "\U+XXXX" is a code point in four hex digits, seven characters in all. ReadHex checks that the
  // digits are there.
  if (s[i] == '\\' && i + 2 < s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
    long cp = ReadHex(s, i + 3, 4);
    // On failure neither i nor out has changed, so the caller can treat the backslash in its own
    // way.
    if (cp < 0) return false;
    std::size_t next = i + 7;
    // A high surrogate needs a second whole escape right behind it; next + 7 makes sure that one
    // fits.
    if (cp >= 0xD800 && cp <= 0xDBFF && next + 7 <= s.size() && s[next] == '\\' &&
        (s[next + 1] == 'U' || s[next + 1] == 'u') && s[next + 2] == '+') {
      long low = ReadHex(s, next + 3, 4);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // "\U+D83D\U+DE00" gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        next += 7;
      }
    }
    // A surrogate without its partner turns into U+FFFD here, and what follows it is read on its
    // own.
    AppendCodePoint(out, static_cast<std::uint32_t>(cp));
    i = next;
    return true;
  }
  // "\M+nXXXX" is a double-byte character: n picks the code page and the four digits are its two
  // bytes.
  if (s[i] == '\\' && i + 3 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm') && s[i + 2] == '+') {
    long bytes = ReadHex(s, i + 4, 4);
    if (bytes < 0) return false;
    // Page 1 is CP932: "\M+182A0" splits into the bytes 82 and A0, which read as あ.
    if (s[i + 3] == '1') {
      char pair[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
      out += platform::DecodeCp932(std::string_view(pair, 2)).text;
    } else {
      AppendCodePoint(out, 0xFFFD);  // other double-byte code pages are not carried
    }
    i += 8;
    return true;
  }
  // The "%%" codes, three characters long except for the numbered form.
  if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
    char c = s[i + 2];
    switch (c) {
      case 'c':
      case 'C':
        out += "\xCF\x86";  // φ, the diameter mark of Japanese drawings (CP932 has it)
        i += 3;
        return true;
      case 'd':
      case 'D':
        out += "\xC2\xB0";  // °
        i += 3;
        return true;
      case 'p':
      case 'P':
        out += "\xC2\xB1";  // ±
        i += 3;
        return true;
      case '%':
        out += '%';
        i += 3;
        return true;
      case 'u':
      case 'U':
      case 'o':
      case 'O':
      case 'k':
      case 'K':
        // Underline, overline and strike-through switches have no text of their own, so they
        // vanish.
        i += 3;
        return true;
      default:
        // Three digits are required: "%%065" gives 65, "A". With fewer the code is not an escape.
        if (c >= '0' && c <= '9' && i + 4 < s.size() && s[i + 3] >= '0' && s[i + 3] <= '9' &&
            s[i + 4] >= '0' && s[i + 4] <= '9') {
          int code = (c - '0') * 100 + (s[i + 3] - '0') * 10 + (s[i + 4] - '0');
          // The number is taken as a code point, so "%%000" comes out as U+FFFD.
          AppendCodePoint(out, static_cast<std::uint32_t>(code));
          i += 5;
          return true;
        }
        // An unknown code is no escape; the callers then keep its "%" as a plain character.
        return false;
    }
  }
  return false;
}

// Reads the stack whose text starts at s[i] (after its "\S") into `plain` and returns where the
// text after it starts. The first "/", "#" or "^" parts the upper text from the lower (later
// ones are characters of the lower); "\;", "\/", "\#", "\^" and "\\" are those characters, and
// the escapes of TEXT are resolved. A fraction ("/", "#") reads "upper/lower". A stack without a
// bar ("^": a tolerance's two deviations, a limit's upper and lower size, an index above or
// below) is no fraction, "1^2" no half: it reads "upper lower", or the one part it has. The
// blank a writer sets after "^", lest "^" and the next character read as a control character,
// belongs to the "^". Without its ";" a stack ends at its group's brace or at the next code, its
// characters kept.
std::size_t ReadStack(std::string_view s, std::size_t i, std::string& plain) {
  // `part` points at the half being filled and moves from upper to lower at the first bar.
  std::string upper, lower;
  std::string* part = &upper;
  char bar = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] != ';' && s[i] != '{' && s[i] != '}') {
    const char d = s[i];
    if (d == '\\' && i + 1 < n && IsStackEscape(s[i + 1])) {
      *part += s[i + 1];
      i += 2;
      continue;
    }
    // When the escape is not recognised, a "%" goes on as a character, while a backslash starts
    // the next formatting code and ends the stack.
    if ((d == '\\' || d == '%') && TryCommonEscape(s, i, *part)) continue;
    if (d == '\\') break;
    ++i;
    // In "1/2/3" the first bar parts "1" from "2/3"; the second is plain text because bar is set
    // by then.
    if (bar == 0 && (d == '/' || d == '#' || d == '^')) {
      bar = d;
      part = &lower;
      // "+0.1^ -0.2" gives the parts "+0.1" and "-0.2", which read "+0.1 -0.2".
      if (d == '^' && i < n && s[i] == ' ') ++i;
      continue;
    }
    *part += d;
  }
  plain = std::move(upper);
  // A fraction keeps its "/" even with an empty half, so "1/" stays "1/". The blank of the other
  // form is set only between two parts that both have text.
  if (bar == '/' || bar == '#') {
    plain += '/';
  } else if (!plain.empty() && !lower.empty()) {
    plain += ' ';
  }
  plain += lower;
  // Steps over the ";" when there is one. A brace or a backslash is left for MtextParagraphs to
  // handle.
  return i < n && s[i] == ';' ? i + 1 : i;
}

// True when the UTF-8 text has a full-width digit (U+FF10 .. U+FF19: EF BC 90 .. EF BC 99) at
// byte `at`.
bool FullWidthDigitAt(std::string_view text, std::size_t at) {
  // The casts matter: where char is signed, bytes from 0x80 up are negative and the range test
  // would fail.
  return at + 3 <= text.size() && text[at] == '\xEF' && text[at + 1] == '\xBC' &&
         static_cast<unsigned char>(text[at + 2]) >= 0x90 &&
         static_cast<unsigned char>(text[at + 2]) <= 0x99;
}

// True when the text has a digit, half or full width, at byte `at`.
bool DigitAt(std::string_view text, std::size_t at) {
  return (at < text.size() && text[at] >= '0' && text[at] <= '9') || FullWidthDigitAt(text, at);
}

// Looks at the last byte for an ASCII digit and at the last three for a full-width one; the size
// test keeps the subtraction from wrapping.
bool EndsWithDigit(std::string_view text) {
  return (!text.empty() && text.back() >= '0' && text.back() <= '9') ||
         (text.size() >= 3 && FullWidthDigitAt(text, text.size() - 3));
}

// Bytes 0x80 .. 0xFF of the single-byte pages, in the order of DxfCodepage from kAnsi874 (U+FFFD
// where a page has no character).
// clang-format off
constexpr char16_t kSingleBytePages[10][128] = {
  // 874
  {
    0x20AC, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2026, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x00A0, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07,
    0x0E08, 0x0E09, 0x0E0A, 0x0E0B, 0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F,
    0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17,
    0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F,
    0x0E20, 0x0E21, 0x0E22, 0x0E23, 0x0E24, 0x0E25, 0x0E26, 0x0E27,
    0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E, 0x0E2F,
    0x0E30, 0x0E31, 0x0E32, 0x0E33, 0x0E34, 0x0E35, 0x0E36, 0x0E37,
    0x0E38, 0x0E39, 0x0E3A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x0E3F,
    0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46, 0x0E47,
    0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E, 0x0E4F,
    0x0E50, 0x0E51, 0x0E52, 0x0E53, 0x0E54, 0x0E55, 0x0E56, 0x0E57,
    0x0E58, 0x0E59, 0x0E5A, 0x0E5B, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
  },
  // 1250
  {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
  },
  // 1251
  {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
  },
  // 1252
  {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
  },
  // 1253
  {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD,
  },
  // 1254
  {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
  },
  // 1255
  {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,
    0x05B8, 0x05B9, 0xFFFD, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,
    0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,
    0x05F4, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,
    0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,
    0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,
    0x05E8, 0x05E9, 0x05EA, 0xFFFD, 0xFFFD, 0x200E, 0x200F, 0xFFFD,
  },
  // 1256
  {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
    0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
    0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
    0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
    0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
    0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
    0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
  },
  // 1257
  {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0x00A8, 0x02C7, 0x00B8,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0x00AF, 0x02DB, 0xFFFD,
    0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6, 0x00A7,
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
  },
  // 1258
  {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0xFFFD, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0xFFFD, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x0300, 0x00CD, 0x00CE, 0x00CF,
    0x0110, 0x00D1, 0x0309, 0x00D3, 0x00D4, 0x01A0, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x01AF, 0x0303, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0301, 0x00ED, 0x00EE, 0x00EF,
    0x0111, 0x00F1, 0x0323, 0x00F3, 0x00F4, 0x01A1, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x01B0, 0x20AB, 0x00FF,
  },
};
// clang-format on

constexpr int kSingleBytePageNumbers[10] = {874,  1250, 1251, 1252, 1253,
                                            1254, 1255, 1256, 1257, 1258};

// The table row of a single-byte page, or null for other pages. The ten enum values from kAnsi874
// must stay consecutive and in the table's order, since the row is found by subtraction.
const char16_t* SingleBytePage(DxfCodepage codepage) {
  const int index = static_cast<int>(codepage) - static_cast<int>(DxfCodepage::kAnsi874);
  if (index < 0 || index >= 10) return nullptr;
  return kSingleBytePages[index];
}

}  // namespace

namespace {

// The page a header names, as far as its name tells: kGuess when it names none we know.
DxfCodepage DeclaredCodepage(std::string_view dwgcodepage, std::string_view acadver) {
  // AC1021 is R2007; every later version is a higher number.
  if (acadver.size() == 6 && (acadver.substr(0, 2) == "AC" || acadver.substr(0, 2) == "ac") &&
      acadver.substr(2) >= "1021") {
    // The version goes before any page name, because DXF is written in UTF-8 from R2007 on. Both
    // strings have four characters, so text order serves as number order: "1032" passes and "1018"
    // does not.
    return DxfCodepage::kUtf8;
  }
  if (dwgcodepage.size() >= 3) {
    // The double-byte pages are known by their last three characters, so "ANSI_932" and "DOS932"
    // both give CP932.
    const std::string_view tail = dwgcodepage.substr(dwgcodepage.size() - 3);
    if (tail == "932") return DxfCodepage::kCp932;
    if (tail == "936") return DxfCodepage::kAnsi936;
    if (tail == "949") return DxfCodepage::kAnsi949;
    if (tail == "950") return DxfCodepage::kAnsi950;
  }
  if (EqualsNoCase(dwgcodepage, "UTF8") || EqualsNoCase(dwgcodepage, "UTF-8")) {
    return DxfCodepage::kUtf8;
  }
  if (dwgcodepage.size() > 5 && EqualsNoCase(dwgcodepage.substr(0, 5), "ANSI_")) {
    for (int i = 0; i < 10; ++i) {
      // The whole rest is compared, so "ANSI_12520" is not taken for 1252.
      if (dwgcodepage.substr(5) == std::to_string(kSingleBytePageNumbers[i])) {
        // 1252 stands at index 3 and gives the third value after kAnsi874. The number list, the
        // table and the enum must keep the same order.
        return static_cast<DxfCodepage>(static_cast<int>(DxfCodepage::kAnsi874) + i);
      }
    }
  }
  // An empty name ends here too; CodepageFor tells the two cases apart by looking at the name
  // again.
  return DxfCodepage::kGuess;
}

// The converter of a double-byte page read through the C library, one per thread (a converter
// holds state while it works); null for the other pages.
platform::TextDecoder* DoubleBytePageDecoder(DxfCodepage codepage) {
  // In the order of the enum from kAnsi936: 936, 949, 950.
  static constexpr const char* kCharsets[] = {"GBK", "CP949", "BIG5"};
  const int index = static_cast<int>(codepage) - static_cast<int>(DxfCodepage::kAnsi936);
  if (index < 0 || index >= 3) return nullptr;
  thread_local std::unique_ptr<platform::TextDecoder> decoders[3];
  // Made on first use and kept for the thread's life. The array owns it, so a caller must not
  // delete the pointer or hand it to another thread.
  if (!decoders[index]) decoders[index] = std::make_unique<platform::TextDecoder>(kCharsets[index]);
  return decoders[index].get();
}

// Tells whether a string needs decoding at all. The cast is needed because a signed char would not
// compare as 0x80 or more.
bool HasNonAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

// Weighs the declared page against the bytes, strongest sign first: a declared UTF-8 is final,
// then bytes that read as UTF-8, then Japanese under a single-byte page, then the declared page if
// it can be read, and last the kLegacy guess. `against` tells DecideCodepage which warning to
// give.
DxfTextReading CodepageFor(std::string_view dwgcodepage, std::string_view acadver,
                           std::string_view file_bytes) {
  using Against = DxfTextReading::Against;
  const DxfCodepage declared = DeclaredCodepage(dwgcodepage, acadver);
  if (declared == DxfCodepage::kUtf8) return {declared, Against::kNone};
  // Every other page is read as CP932 first, so that is the page the bytes are weighed against.
  if (platform::ReadsAsUtf8(file_bytes)) {
    // With no page declared there is nothing to contradict, so no warning follows.
    return {DxfCodepage::kUtf8, dwgcodepage.empty() ? Against::kNone : Against::kUtf8};
  }
  // A single-byte page can turn Japanese bytes into accented letters without any error, so a wrong
  // label would go unnoticed. Declared double-byte pages are not overruled here.
  if (SingleBytePage(declared) != nullptr && platform::ReadsAsCp932Japanese(file_bytes)) {
    return {DxfCodepage::kCp932, Against::kCp932};
  }
  const platform::TextDecoder* decoder = DoubleBytePageDecoder(declared);
  // No decoder means the page is read by the tables or by DecodeCp932. For the others, the
  // converter must be available on this system.
  const bool readable =
      declared != DxfCodepage::kGuess && (decoder == nullptr || decoder->Available());
  if (readable) return {declared, Against::kNone};
  // ASCII strings lose nothing by a guess, and a header without a page claims nothing, so neither
  // is reported.
  const bool unreadable = !dwgcodepage.empty() && HasNonAscii(file_bytes);
  return {DxfCodepage::kLegacy, unreadable ? Against::kUnreadable : Against::kNone};
}

std::string_view DxfCodepageName(DxfCodepage codepage) {
  // Indexed by the enum value. The assertion below checks the count but not the order, so a new
  // page needs its name at the matching place.
  static constexpr std::string_view kNames[] = {
      "UTF-8",     "ANSI_932",  "ANSI_874",  "ANSI_1250", "ANSI_1251", "ANSI_1252",
      "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256", "ANSI_1257", "ANSI_1258",
      "ANSI_936",  "ANSI_949",  "ANSI_950",  "CP932",     "CP932"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(DxfCodepage::kLegacy) + 1);
  return kNames[static_cast<std::size_t>(codepage)];
}

// Decodes one string into UTF-8 and adds what could not be read to `unread`, which may be null.
// The counts add up over calls and are not reset here.
std::string DecodeDxfBytes(std::string_view raw, DxfCodepage codepage,
                           DxfUnreadCharacters* unread) {
  // Pure ASCII is returned as it is, with nothing to count.
  if (!HasNonAscii(raw)) return std::string(raw);
  DxfUnreadCharacters ignored;
  DxfUnreadCharacters& count = unread != nullptr ? *unread : ignored;
  if (const char16_t* page = SingleBytePage(codepage)) {
    std::string out;
    // Room for two bytes a character. Thai letters take three, and then the string simply grows.
    out.reserve(raw.size() * 2);
    for (char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      // The table starts at 0x80: under 1252, byte 0xE9 reads entry 105, U+00E9.
      const char32_t cp = byte < 0x80 ? byte : page[byte - 0x80];
      // A byte the page leaves empty is counted and still written, as U+FFFD, so its loss shows in
      // the text.
      if (cp == 0xFFFD) ++count.invalid;
      AppendCodePoint(out, cp);
    }
    return out;
  }
  if (platform::TextDecoder* decoder = DoubleBytePageDecoder(codepage)) {
    platform::DecodeResult decoded = decoder->Decode(raw);
    count.invalid += static_cast<std::int64_t>(decoded.invalid);
    // A plain return would copy, because this is a member of a local and not the local itself.
    return std::move(decoded.text);
  }
  switch (codepage) {
    case DxfCodepage::kCp932: {
      platform::DecodeResult decoded = platform::DecodeCp932(raw);
      count.invalid += static_cast<std::int64_t>(decoded.invalid);
      return std::move(decoded.text);
    }
    case DxfCodepage::kUtf8: {
      // Decided string by string: one invalid sequence sends the whole string to CP932, and its
      // valid strings elsewhere are not affected.
      if (platform::IsValidUtf8(raw)) return std::string(raw);
      platform::DecodeResult decoded = platform::DecodeCp932(raw);  // a mislabelled old writer
      count.invalid += static_cast<std::int64_t>(decoded.invalid);
      return std::move(decoded.text);
    }
    // Tries UTF-8, then leaves the switch for the CP932 and Latin-1 steps that kLegacy also uses.
    case DxfCodepage::kGuess:
      if (platform::ReadsAsUtf8(raw)) return std::string(raw);
      break;
    default:  // kLegacy
      break;
  }
  platform::DecodeResult cp932 = platform::DecodeCp932(raw);
  // One invalid byte discards the CP932 reading of the whole string, so the result does not mix
  // two pages.
  if (cp932.invalid == 0) return std::move(cp932.text);
  std::string out;
  out.reserve(raw.size() * 2);
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    // Latin-1 gives every byte a character, so nothing counts as invalid. These bytes are counted
    // apart, and ReportUnreadCharacters adds them when the declared page could not be read.
    if (byte >= 0x80) ++count.latin1;
    AppendCodePoint(out, byte);
  }
  return out;
}

// Resolves the escapes of TEXT in a single pass. What an escape yields is not read again: "%%%%d"
// becomes "%%d" and not a degree sign.
std::string DxfPlainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    // A backslash or "%" that starts no escape falls through and is kept.
    if ((c == '\\' || c == '%') && TryCommonEscape(s, i, out)) continue;
    out += c;
    ++i;
  }
  return out;
}

// Removes the MTEXT formatting and splits the text into paragraphs. There is at least one, even
// for empty input, which ReadMtext relies on. `unterminated` may be null; it is added to, not
// reset.
std::vector<std::string> MtextParagraphs(std::string_view s, std::int64_t* unterminated) {
  std::vector<std::string> paragraphs(1);
  // Where a stack's text ends: (paragraph, byte).
  std::vector<std::pair<std::size_t, std::size_t>> stack_ends;
  auto new_paragraph = [&paragraphs] { paragraphs.emplace_back(); };
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Fetched anew each turn, because adding a paragraph can move the strings and leave an older
    // reference dangling.
    std::string& out = paragraphs.back();
    char c = s[i];
    // The shared escapes come first, so the switch below does not take "\U+" or "\M+" for an
    // unknown code.
    if ((c == '\\' || c == '%') && TryCommonEscape(s, i, out)) continue;
    // Braces only limit how far formatting reaches, and the formatting is dropped. A literal brace
    // arrives as "\{" or "\}" and is kept further down.
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c == '^' && i + 1 < n) {
      char k = s[i + 1];
      if (k == 'J' || k == 'M') {
        new_paragraph();
        i += 2;
        continue;
      }
      if (k == 'I') {
        out += ' ';
        i += 2;
        continue;
      }
      // "^ " is how a literal caret is written, so the blank goes with it.
      if (k == ' ') {
        out += '^';
        i += 2;
        continue;
      }
    }
    // Plain characters end here, and so do a caret with no special meaning and a lone backslash at
    // the end of the text.
    if (c != '\\' || i + 1 >= n) {
      out += c;
      ++i;
      continue;
    }
    char k = s[i + 1];
    switch (k) {
      case 'P':
      case 'N':
      case 'X':
        new_paragraph();
        i += 2;
        break;
      // A non-breaking space becomes an ordinary blank.
      case '~':
        out += ' ';
        i += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out += k;
        i += 2;
        break;
      // Underline, overline and strike-through switches take no value, so two characters are all
      // there is to skip.
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        i += 2;
        break;
      case 'S': {
        std::string stack;
        i = ReadStack(s, i + 2, stack);
        // i already stands behind the stack, so an empty one leaves no trace.
        if (stack.empty()) break;
        // Set apart from a digit on either side, so that 2 and 1/2 do not read as 21/2; the
        // digit after it is looked at once the paragraph is whole.
        if (stack.front() != ' ' && EndsWithDigit(out)) out += ' ';
        out += stack;
        // The offset stays right while parsing goes on, because paragraphs are only appended to
        // until the loop at the end.
        if (stack.back() != ' ') stack_ends.push_back({paragraphs.size() - 1, out.size()});
        break;
      }
      case 'A':
      case 'C':
      case 'c':
      case 'H':
      case 'h':
      case 'Q':
      case 'q':
      case 'T':
      case 't':
      case 'W':
      case 'w':
        // A value code ends where its number ends ("x" after a height, width or tracking
        // factor as written), its ";" taken when it is there.
        i = AfterNumber(s, i + 2,
                        k == 'H' || k == 'h' || k == 'W' || k == 'w' || k == 'T' || k == 't');
        // Without a ";" the text goes on right after the number: "\H2.5xAB" leaves "AB".
        if (i < n && s[i] == ';') ++i;
        break;
      case 'F':
      case 'f':
      case 'p': {
        // A font or paragraph code runs to its ";" (a font name may hold blanks); one cut off
        // by a group's brace, the next code or the end of the text loses what it ran over.
        std::size_t end = i + 2;
        // "\fArial|b0;Text" skips to "Text". In "\fArial{Text" the brace stops the search, so the
        // text behind it is kept and the code is counted as unterminated.
        while (end < n && s[end] != ';' && s[end] != '\\' && s[end] != '{' && s[end] != '}') {
          ++end;
        }
        if (end < n && s[end] == ';') {
          i = end + 1;
        } else {
          if (unterminated != nullptr) ++*unterminated;
          i = end;
        }
        break;
      }
      default:
        // An unknown code: the backslash is dropped, the character kept.
        out += k;
        i += 2;
        break;
    }
  }
  // From the last to the first, so that an inserted blank shifts only places already dealt with.
  // "\S1/2;3" has its stack end at byte 3 with a digit there, and becomes "1/2 3".
  for (auto end = stack_ends.rbegin(); end != stack_ends.rend(); ++end) {
    std::string& text = paragraphs[end->first];
    if (DigitAt(text, end->second)) text.insert(end->second, 1, ' ');
  }
  return paragraphs;
}

// Writes text as CP932, with a "\U+XXXX" escape for each character that page lacks. A backslash
// already in the text goes out unchanged, so an escape spelled out in it will be read as one.
std::string EncodeDxfCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::u32string cps = platform::ToCodePoints(utf8);
  std::string one;
  for (char32_t cp : cps) {
    // A DXF value is one line, so a line break inside it would upset the pairs after it. Control
    // characters become blanks.
    if (cp < 0x20 || cp == 0x7F) {
      out += ' ';
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    one.clear();
    platform::AppendUtf8(one, cp);
    platform::EncodeResult enc = platform::EncodeCp932(one);
    // U+FFFD is sent to the escape whatever the encoder makes of it, and is written "\U+FFFD".
    if (enc.unmappable == 0 && cp != 0xFFFD) {
      out += enc.bytes;
    } else if (cp <= 0xFFFF) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\U+";
      // Shifts of 12, 8, 4 and 0 give four digits with leading zeros, the fixed length the reader
      // expects.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
    } else {
      // Outside the basic plane: a surrogate pair of escapes.
      char32_t v = cp - 0x10000;
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D and the lower ten DE00, the
      // pair TryCommonEscape joins again.
      for (char32_t unit : {static_cast<char32_t>(0xD800 + (v >> 10)),
                            static_cast<char32_t>(0xDC00 + (v & 0x3FF))}) {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\U+";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
      }
    }
  }
  return out;
}

// Encodes a name for a table entry, with "_" for characters such names may not hold. Different
// names can therefore come out the same, "A/B" and "A:B" both as "A_B".
std::string EncodeDxfTableName(std::string_view utf8) {
  static constexpr std::string_view kNotInNames = "<>/\\\":;?*|=`";
  std::string out;
  out.reserve(utf8.size());
  std::string one;
  for (char32_t cp : platform::ToCodePoints(utf8)) {
    // The range test must come before the cast, which would otherwise cut a larger code point down
    // to some ASCII character.
    if (cp < 0x80 && kNotInNames.find(static_cast<char>(cp)) != std::string_view::npos) {
      out += '_';
      continue;
    }
    one.clear();
    // One character at a time, so that the result can be told apart as either an escape or an
    // encoded character.
    platform::AppendUtf8(one, cp);
    std::string bytes = EncodeDxfCp932(one);
    // An escape starts with a backslash, which a name may not hold, so "\U+FFFD" becomes
    // "_U+FFFD". Looking at the front byte matters: ソ is 83 5C in CP932, and its second byte must
    // stay.
    if (bytes.size() > 1 && bytes.front() == '\\') {
      for (char& c : bytes) {
        if (c == '\\') c = '_';
      }
    }
    out += bytes;
  }
  return out;
}

// Counts the characters, not bytes, that a table name cannot carry in CP932.
// ReportUnreadCharacters sums this over the layers.
std::int64_t DxfTableNameLosses(std::string_view utf8) {
  std::int64_t lost = 0;
  std::string one;
  for (char32_t cp : platform::ToCodePoints(utf8)) {
    // U+FFFD is passed over: the character it stands for was lost before any writing.
    if (cp < 0x80 || cp == 0xFFFD) continue;
    one.clear();
    platform::AppendUtf8(one, cp);
    if (!platform::IsCp932Encodable(one)) ++lost;
  }
  return lost;
}

// True when a plain DXF string gives the name back unchanged. It refuses an empty name, more than
// 255 bytes and a blank at either end.
bool DxfStringKeepsName(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > 255 || utf8.front() == ' ' || utf8.back() == ' ') return false;
  bool ascii = true;
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    // A backslash or "%" could start an escape that DxfPlainText resolves. Both are refused
    // outright, so a harmless "50%" fails as well.
    if (u < 0x20 || u == 0x7F || c == '\\' || c == '%') return false;
    if (u >= 0x80) ascii = false;
  }
  if (ascii) return true;
  const platform::EncodeResult encoded = platform::EncodeCp932(utf8);
  if (encoded.unmappable != 0 || encoded.bytes.size() > 255) return false;
  // Decoding again catches a character the encoder accepts but that comes back as another one.
  return platform::DecodeCp932(encoded.bytes).text == utf8;
}

}  // namespace zelvart::engine::io
