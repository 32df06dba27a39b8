// DXF string decoding, escapes and MTEXT formatting removal.
#include "engine/io/dxf_text.h"

#include <cstdint>

#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `n` hex digits at s[i]; -1 when they are not all there.
long ReadHex(std::string_view s, std::size_t i, int n) {
  if (i + n > s.size()) return -1;
  long v = 0;
  for (int k = 0; k < n; ++k) {
    int d = HexDigit(s[i + k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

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

void AppendCodePoint(std::string& out, std::uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  platform::AppendUtf8(out, static_cast<char32_t>(cp));
}

// Tries the escapes shared by TEXT and MTEXT at s[i] (s[i] == '\\' or '%'). On success appends
// the result, advances i past the escape and returns true.
bool TryCommonEscape(std::string_view s, std::size_t& i, std::string& out) {
  if (s[i] == '\\' && i + 2 < s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
    long cp = ReadHex(s, i + 3, 4);
    if (cp < 0) return false;
    std::size_t next = i + 7;
    if (cp >= 0xD800 && cp <= 0xDBFF && next + 7 <= s.size() && s[next] == '\\' &&
        (s[next + 1] == 'U' || s[next + 1] == 'u') && s[next + 2] == '+') {
      long low = ReadHex(s, next + 3, 4);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        next += 7;
      }
    }
    AppendCodePoint(out, static_cast<std::uint32_t>(cp));
    i = next;
    return true;
  }
  if (s[i] == '\\' && i + 3 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm') && s[i + 2] == '+') {
    long bytes = ReadHex(s, i + 4, 4);
    if (bytes < 0) return false;
    if (s[i + 3] == '1') {
      char pair[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
      out += platform::DecodeCp932(std::string_view(pair, 2)).text;
    } else {
      AppendCodePoint(out, 0xFFFD);  // other double-byte code pages are not carried
    }
    i += 8;
    return true;
  }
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
        i += 3;
        return true;
      default:
        if (c >= '0' && c <= '9' && i + 4 < s.size() && s[i + 3] >= '0' && s[i + 3] <= '9' &&
            s[i + 4] >= '0' && s[i + 4] <= '9') {
          int code = (c - '0') * 100 + (s[i + 3] - '0') * 10 + (s[i + 4] - '0');
          AppendCodePoint(out, static_cast<std::uint32_t>(code));
          i += 5;
          return true;
        }
        return false;
    }
  }
  return false;
}

}  // namespace

DxfCodepage CodepageFor(std::string_view dwgcodepage, std::string_view acadver) {
  // AC1021 is R2007; every later version is a higher number.
  if (acadver.size() == 6 && (acadver.substr(0, 2) == "AC" || acadver.substr(0, 2) == "ac") &&
      acadver.substr(2) >= "1021") {
    return DxfCodepage::kUtf8;
  }
  if (dwgcodepage.size() >= 3) {
    std::string_view tail = dwgcodepage.substr(dwgcodepage.size() - 3);
    if (tail == "932") return DxfCodepage::kCp932;
  }
  if (EqualsNoCase(dwgcodepage, "UTF8") || EqualsNoCase(dwgcodepage, "UTF-8")) {
    return DxfCodepage::kUtf8;
  }
  return DxfCodepage::kGuess;
}

std::string DecodeDxfBytes(std::string_view raw, DxfCodepage codepage) {
  bool ascii = true;
  for (char c : raw) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return std::string(raw);
  switch (codepage) {
    case DxfCodepage::kCp932:
      return platform::DecodeCp932(raw).text;
    case DxfCodepage::kUtf8:
      if (platform::IsValidUtf8(raw)) return std::string(raw);
      return platform::DecodeCp932(raw).text;  // an old writer that mislabelled its version
    case DxfCodepage::kGuess:
      if (platform::ReadsAsUtf8(raw)) return std::string(raw);
      break;
    case DxfCodepage::kLegacy:
      break;
  }
  platform::DecodeResult cp932 = platform::DecodeCp932(raw);
  if (cp932.invalid == 0) return std::move(cp932.text);
  std::string out;
  out.reserve(raw.size() * 2);
  for (char c : raw) AppendCodePoint(out, static_cast<unsigned char>(c));
  return out;
}

std::string DxfPlainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if ((c == '\\' || c == '%') && TryCommonEscape(s, i, out)) continue;
    out += c;
    ++i;
  }
  return out;
}

std::vector<std::string> MtextParagraphs(std::string_view s) {
  std::vector<std::string> paragraphs(1);
  auto new_paragraph = [&paragraphs] { paragraphs.emplace_back(); };
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    std::string& out = paragraphs.back();
    char c = s[i];
    if ((c == '\\' || c == '%') && TryCommonEscape(s, i, out)) continue;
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
      if (k == ' ') {
        out += '^';
        i += 2;
        continue;
      }
    }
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
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        i += 2;
        break;
      case 'S': {
        // Stacked text "\Snum^den;" / "num/den" / "num#den" -> "num/den".
        std::size_t end = s.find(';', i + 2);
        if (end == std::string_view::npos) end = n;
        for (std::size_t k2 = i + 2; k2 < end; ++k2) {
          char d = s[k2];
          if (d == '^' || d == '#') d = '/';
          if (d == '\\' && k2 + 1 < end) {
            out += s[++k2];
            continue;
          }
          out += d;
        }
        i = end < n ? end + 1 : n;
        break;
      }
      case 'A':
      case 'C':
      case 'c':
      case 'F':
      case 'f':
      case 'H':
      case 'h':
      case 'Q':
      case 'q':
      case 'T':
      case 't':
      case 'W':
      case 'w':
      case 'p': {
        std::size_t end = s.find(';', i + 2);
        i = end == std::string_view::npos ? n : end + 1;
        break;
      }
      default:
        // An unknown code: the backslash is dropped, the character kept.
        out += k;
        i += 2;
        break;
    }
  }
  return paragraphs;
}

std::string EncodeDxfCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::u32string cps = platform::ToCodePoints(utf8);
  std::string one;
  for (char32_t cp : cps) {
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
    if (enc.unmappable == 0 && cp != 0xFFFD) {
      out += enc.bytes;
    } else if (cp <= 0xFFFF) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\U+";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
    } else {
      // Outside the basic plane: a surrogate pair of escapes.
      char32_t v = cp - 0x10000;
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

bool DxfStringKeepsName(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > 255 || utf8.front() == ' ' || utf8.back() == ' ') return false;
  bool ascii = true;
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '\\' || c == '%') return false;
    if (u >= 0x80) ascii = false;
  }
  if (ascii) return true;
  const platform::EncodeResult encoded = platform::EncodeCp932(utf8);
  if (encoded.unmappable != 0 || encoded.bytes.size() > 255) return false;
  return platform::DecodeCp932(encoded.bytes).text == utf8;
}

}  // namespace zelvart::engine::io
