// CP932 conversion through lookup tables built once from iconv, and the code-point helpers.
#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zelvart::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kInvalid = 0xFFFFFFFF;
constexpr char32_t kLeadByte = 0xFFFFFFFE;
constexpr std::uint16_t kUnmappable = 0xFFFF;

// The code point PutUtf8 writes for `cp`: a code point beyond U+10FFFF or a surrogate is
// replaced.
inline char32_t Writable(char32_t cp) {
  return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
}

// The number of bytes PutUtf8 writes for `cp`.
inline std::size_t Utf8Size(char32_t cp) {
  cp = Writable(cp);
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of `cp` at `p` (Utf8Size(cp) bytes, at most four) and returns the end.
inline char* PutUtf8(char* p, char32_t cp) {
  cp = Writable(cp);
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

// Lookup tables for CP932, filled once from glibc's converter. Decoding covers every single byte
// and every lead/trail pair; encoding covers the Basic Multilingual Plane (CP932 has nothing
// beyond it).
struct Cp932Tables {
  std::array<char32_t, 256> single{};
  std::vector<char32_t> pair;         // index (lead << 8) | trail; kInvalid when not a character
  std::vector<std::uint16_t> encode;  // index code point; kUnmappable when there is no form
  // The UTF-8 form of each decodable single byte and pair, packed as bytes 0-2 and the length
  // in the top byte; 0 when the code is not a character.
  std::array<std::uint32_t, 256> single_utf8{};
  std::vector<std::uint32_t> pair_utf8;

  // `reset_each` resets the converter before every character. CP932 has no shift state and a
  // failed conversion leaves none behind, so the reset changes nothing; the tables are built
  // without it (it is half of the converter calls) and a test compares both ways.
  explicit Cp932Tables(bool reset_each = false)
      : pair(0x10000, kInvalid), encode(0x10000, kUnmappable), pair_utf8(0x10000, 0) {
    Fill(reset_each);
    for (int b = 0; b < 256; ++b) single_utf8[b] = Pack(single[b]);
    for (int c = 0; c < 0x10000; ++c) pair_utf8[c] = Pack(pair[c]);
  }

  static std::uint32_t Pack(char32_t cp) {
    if (cp == kInvalid || cp == kLeadByte) return 0;
    char u[4];
    const std::size_t size = static_cast<std::size_t>(PutUtf8(u, cp) - u);
    std::uint32_t packed = static_cast<std::uint32_t>(size) << 24;
    for (std::size_t k = 0; k < size && k < 3; ++k) {
      packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(u[k])) << (8 * k);
    }
    return size <= 3 ? packed : 0;
  }

  bool operator==(const Cp932Tables& o) const {
    return single == o.single && pair == o.pair && encode == o.encode &&
           single_utf8 == o.single_utf8 && pair_utf8 == o.pair_utf8;
  }

  void Fill(bool reset_each) {
    iconv_t dec = iconv_open("UTF-32LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-32LE");
    if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1)) {
      // Without the converter only ASCII is known; everything else decodes as U+FFFD.
      for (int b = 0; b < 256; ++b) single[b] = b < 0x80 ? static_cast<char32_t>(b) : kInvalid;
      for (int c = 0; c < 0x80; ++c) encode[c] = static_cast<std::uint16_t>(c);
      if (dec != reinterpret_cast<iconv_t>(-1)) iconv_close(dec);
      if (enc != reinterpret_cast<iconv_t>(-1)) iconv_close(enc);
      return;
    }
    for (int b = 0; b < 256; ++b) {
      unsigned char in[1] = {static_cast<unsigned char>(b)};
      int status = 0;
      char32_t cp = DecodeOne(dec, in, 1, reset_each, &status);
      if (status == 0) {
        single[b] = cp;
      } else if (status == EINVAL) {
        single[b] = kLeadByte;
      } else {
        single[b] = kInvalid;
      }
    }
    for (int lead = 0; lead < 256; ++lead) {
      if (single[lead] != kLeadByte) continue;
      for (int trail = 0; trail < 256; ++trail) {
        unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        int status = 0;
        char32_t cp = DecodeOne(dec, in, 2, reset_each, &status);
        if (status == 0) pair[(lead << 8) | trail] = cp;
      }
    }
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8), 0,
                             0};
      char out[4];
      char* inp = reinterpret_cast<char*>(in);
      char* outp = out;
      std::size_t inleft = 4, outleft = sizeof(out);
      if (reset_each) iconv(enc, nullptr, nullptr, nullptr, nullptr);
      if (iconv(enc, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1)) continue;
      std::size_t n = sizeof(out) - outleft;
      if (n == 1) {
        encode[cp] = static_cast<unsigned char>(out[0]);
      } else if (n == 2) {
        encode[cp] = static_cast<std::uint16_t>((static_cast<unsigned char>(out[0]) << 8) |
                                                static_cast<unsigned char>(out[1]));
      }
    }
    iconv_close(dec);
    iconv_close(enc);
  }

  // Converts one complete character; status 0 on success, EINVAL for an incomplete sequence,
  // EILSEQ (or any other errno) for an invalid one.
  static char32_t DecodeOne(iconv_t cd, unsigned char* in, std::size_t len, bool reset,
                            int* status) {
    unsigned char out[8];
    char* inp = reinterpret_cast<char*>(in);
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = len, outleft = sizeof(out);
    if (reset) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1)) {
      *status = errno;
      return kInvalid;
    }
    if (inleft != 0 || sizeof(out) - outleft != 4) {
      *status = EILSEQ;
      return kInvalid;
    }
    *status = 0;
    return static_cast<char32_t>(out[0]) | (static_cast<char32_t>(out[1]) << 8) |
           (static_cast<char32_t>(out[2]) << 16) | (static_cast<char32_t>(out[3]) << 24);
  }
};

const Cp932Tables& Tables() {
  static const Cp932Tables tables;
  return tables;
}

// Reads one code point at byte `i` and advances `i`. An invalid, overlong, surrogate or
// truncated sequence yields U+FFFD and advances one byte; `bad` is set then.
char32_t NextCodePoint(std::string_view s, std::size_t& i, bool* bad = nullptr) {
  unsigned char c0 = static_cast<unsigned char>(s[i]);
  if (c0 < 0x80) {
    ++i;
    if (bad) *bad = false;
    return c0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    len = 2, cp = c0 & 0x1F, min = 0x80;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    len = 3, cp = c0 & 0x0F, min = 0x800;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    len = 4, cp = c0 & 0x07, min = 0x10000;
  }
  if (len != 0 && i + len <= s.size()) {
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      i += len;
      if (bad) *bad = false;
      return cp;
    }
  }
  ++i;
  if (bad) *bad = true;
  return kReplacement;
}

// Byte offset of code point `n` (0-based); s.size() when the text is shorter.
std::size_t ByteOffsetOf(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (n > 0 && i < s.size()) {
    NextCodePoint(s, i);
    --n;
  }
  return i;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Half-width katakana U+FF61..U+FF9F and their full-width forms, in order.
constexpr char16_t kHalfKanaToFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
static_assert(sizeof(kHalfKanaToFull) / sizeof(kHalfKanaToFull[0]) == 0xFF9F - 0xFF61 + 1);

constexpr char32_t kVoicedMark = 0xFF9E;
constexpr char32_t kSemiVoicedMark = 0xFF9F;

// Full-width katakana that take the voiced mark: カ..ト, ハ..ホ (base + 1) and ウ (-> ヴ).
bool TakesVoiced(char32_t full) {
  switch (full) {
    case 0x30AB:
    case 0x30AD:
    case 0x30AF:
    case 0x30B1:
    case 0x30B3:  // カキクケコ
    case 0x30B5:
    case 0x30B7:
    case 0x30B9:
    case 0x30BB:
    case 0x30BD:  // サシスセソ
    case 0x30BF:
    case 0x30C1:
    case 0x30C4:
    case 0x30C6:
    case 0x30C8:  // タチツテト
    case 0x30CF:
    case 0x30D2:
    case 0x30D5:
    case 0x30D8:
    case 0x30DB:  // ハヒフヘホ
    case 0x30A6:  // ウ
      return true;
    default:
      return false;
  }
}
bool TakesSemiVoiced(char32_t full) {
  return full == 0x30CF || full == 0x30D2 || full == 0x30D5 || full == 0x30D8 || full == 0x30DB;
}
char32_t Voiced(char32_t full) { return full == 0x30A6 ? 0x30F4 : full + 1; }

bool IsHalfWidthKana(char32_t cp) { return cp >= 0xFF61 && cp <= 0xFF9F; }

// The full-width form of a character that is not a half-width katakana.
inline char32_t FullWidthOfOther(char32_t cp) {
  if (cp == 0x20) return 0x3000;
  if (cp >= 0x21 && cp <= 0x7E) return cp + 0xFEE0;
  return cp;
}

// The full-width form of the half-width katakana `half`, combined with `next` (0 when there is
// none) when that is the voiced or semi-voiced mark the katakana takes; `combined` says so.
inline char32_t FullWidthKana(char32_t half, char32_t next, bool& combined) {
  const char32_t full = kHalfKanaToFull[half - 0xFF61];
  combined = true;
  if (next == kVoicedMark && TakesVoiced(full)) return Voiced(full);
  if (next == kSemiVoicedMark && TakesSemiVoiced(full)) return full + 2;
  combined = false;
  return full;
}

// The full-width conversion, character by character: calls `emit` with each code point of the
// full-width form of the UTF-8 text `s` (invalid bytes read as U+FFFD, one each).
template <typename Emit>
inline void ForEachFullWidth(std::string_view s, Emit&& emit) {
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      emit(FullWidthOfOther(c));
      continue;
    }
    const char32_t cp = NextCodePoint(s, i);
    if (!IsHalfWidthKana(cp)) {
      emit(FullWidthOfOther(cp));
      continue;
    }
    std::size_t j = i;
    const char32_t next = i < n ? NextCodePoint(s, j) : 0;
    bool combined = false;
    const char32_t full = FullWidthKana(cp, next, combined);
    if (combined) i = j;
    emit(full);
  }
}

// Reverse table: full-width code point -> half-width base and optional mark.
struct HalfForm {
  char32_t base = 0;
  char32_t mark = 0;
};
const std::vector<std::pair<char32_t, HalfForm>>& FullToHalfKana() {
  static const auto table = [] {
    std::vector<std::pair<char32_t, HalfForm>> t;
    for (char32_t h = 0xFF61; h <= 0xFF9F; ++h) {
      char32_t f = kHalfKanaToFull[h - 0xFF61];
      t.push_back({f, {h, 0}});
      if (TakesVoiced(f)) t.push_back({Voiced(f), {h, kVoicedMark}});
      if (TakesSemiVoiced(f)) t.push_back({f + 2, {h, kSemiVoicedMark}});
    }
    t.push_back({0x3099, {kVoicedMark, 0}});  // combining marks
    t.push_back({0x309A, {kSemiVoicedMark, 0}});
    std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return t;
  }();
  return table;
}

}  // namespace

// ---- CP932 ------------------------------------------------------------------------------------

void PrepareTextTables() { Tables(); }

namespace text_internal {
bool Cp932TablesMatchReference() { return Tables() == Cp932Tables(/*reset_each=*/true); }
}  // namespace text_internal

namespace {

// The packed UTF-8 form (Cp932Tables::single_utf8) of the CP932 character that starts with the
// byte in[i] (0x80 or above), 0 when it is not one; `used` gets the bytes it takes (1 when it is
// not one: an invalid pair drops only the lead byte, the next byte is read afresh).
inline std::uint32_t Cp932CharAt(const Cp932Tables& t, const unsigned char* in, std::size_t i,
                                 std::size_t n, std::size_t& used) {
  const unsigned char b = in[i];
  used = 1;
  if (t.single[b] != kLeadByte) return t.single_utf8[b];
  const std::uint32_t u = i + 1 < n ? t.pair_utf8[(b << 8) | in[i + 1]] : 0;
  if (u != 0) used = 2;
  return u;
}

// Skips ASCII from in[i] on, eight bytes at a time where it can: most of a file is ASCII.
inline std::size_t SkipAscii(const unsigned char* in, std::size_t i, std::size_t n) {
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < n && in[i] < 0x80) ++i;
  return i;
}

// Calls `seen` with each character beyond ASCII of the UTF-8 text `s`, skipping ASCII eight
// bytes at a time; false, at once, when a sequence is not well-formed UTF-8.
template <typename Seen>
inline bool ScanUtf8(std::string_view s, Seen&& seen) {
  const std::size_t n = s.size();
  const unsigned char* in = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t i = 0;
  while (i < n) {
    if (in[i] < 0x80) {
      i = SkipAscii(in, i, n);
      continue;
    }
    bool bad = false;
    const char32_t cp = NextCodePoint(s, i, &bad);
    if (bad) return false;
    seen(cp);
  }
  return true;
}

// The first character whose UTF-8 form shows that bytes are UTF-8 rather than CP932. Two-byte
// sequences (up to U+07FF) are pairs of CP932 half-width katakana as well, and the three-byte
// ones for U+0800-U+1FFF (scripts such as Thai, Georgian or Ethiopic, which no Japanese file
// holds) are led by E0 or E1, which lead level-2 kanji in CP932 ("燿ア" is E0 A0 83 41). From
// U+2000 on lie the signs, kana, kanji and full-width forms of Japanese text.
constexpr char32_t kFirstUtf8Evidence = 0x2000;

bool IsValidCp932(std::string_view bytes) {
  const Cp932Tables& t = Tables();
  const std::size_t n = bytes.size();
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t used = 1;
  for (std::size_t i = SkipAscii(in, 0, n); i < n; i = SkipAscii(in, i + used, n)) {
    if (Cp932CharAt(t, in, i, n, used) == 0) return false;
  }
  return true;
}

}  // namespace

DecodeResult DecodeCp932(std::string_view bytes) {
  const Cp932Tables& t = Tables();
  constexpr std::uint32_t kReplacementUtf8 = 0x03BDBFEF;  // EF BF BD
  DecodeResult r;
  const std::size_t n = bytes.size();
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  // Every input byte yields at most three output bytes, and every table entry is written as
  // three bytes of which only its length counts, so the buffer never overflows.
  r.text.resize(n * 3);
  char* out = r.text.data();
  char* p = out;
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = in[i];
    if (b < 0x80) {
      *p++ = static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t used = 1;
    std::uint32_t u = Cp932CharAt(t, in, i, n, used);
    if (u == 0) {
      u = kReplacementUtf8;
      ++r.invalid;
    }
    p[0] = static_cast<char>(u & 0xFF);
    p[1] = static_cast<char>((u >> 8) & 0xFF);
    p[2] = static_cast<char>((u >> 16) & 0xFF);
    p += u >> 24;
    i += used;
  }
  r.text.resize(static_cast<std::size_t>(p - out));
  return r;
}

EncodeResult EncodeCp932(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  EncodeResult r;
  r.bytes.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      r.bytes.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    bool bad = false;
    char32_t cp = NextCodePoint(utf8, i, &bad);
    std::uint16_t code = (!bad && cp < 0x10000) ? t.encode[cp] : kUnmappable;
    if (code == kUnmappable) {
      r.bytes.push_back('?');
      ++r.unmappable;
    } else if (code < 0x100) {
      r.bytes.push_back(static_cast<char>(code));
    } else {
      r.bytes.push_back(static_cast<char>(code >> 8));
      r.bytes.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return r;
}

bool IsCp932Encodable(std::string_view utf8) {
  const Cp932Tables& t = Tables();
  std::size_t i = 0;
  while (i < utf8.size()) {
    bool bad = false;
    char32_t cp = NextCodePoint(utf8, i, &bad);
    if (bad || cp >= 0x10000 || t.encode[cp] == kUnmappable) return false;
  }
  return true;
}

namespace {

// UTF-16 code units (after the byte-order mark) to UTF-8; an unpaired surrogate or a final odd
// byte becomes U+FFFD and is counted.
DecodeResult DecodeUtf16(std::string_view bytes, bool little_endian) {
  DecodeResult out;
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(little_endian ? (b << 8 | a) : (a << 8 | b));
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out.text, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
      ++out.invalid;
    }
    AppendUtf8(out.text, u);
  }
  if (i < bytes.size()) {
    AppendUtf8(out.text, 0xFFFD);
    ++out.invalid;
  }
  return out;
}

void AppendUtf16(std::string& out, char32_t cp, bool little_endian) {
  auto put = [&](char32_t u) {
    const char hi = static_cast<char>((u >> 8) & 0xFF), lo = static_cast<char>(u & 0xFF);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
  };
  if (cp >= 0x10000) {
    put(0xD800 + ((cp - 0x10000) >> 10));
    put(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    put(cp);
  }
}

}  // namespace

bool ReadsAsUtf8(std::string_view bytes) {
  bool non_ascii = false, evidence = false;
  const bool utf8 = ScanUtf8(bytes, [&](char32_t cp) {
    non_ascii = true;
    evidence = evidence || cp >= kFirstUtf8Evidence;
  });
  return utf8 && (evidence || (non_ascii && !IsValidCp932(bytes)));
}

bool ReadsAsCp932Japanese(std::string_view bytes) {
  const Cp932Tables& t = Tables();
  const std::size_t n = bytes.size();
  const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
  bool evidence = false;
  std::size_t i = SkipAscii(in, 0, n);
  while (i < n) {
    const unsigned char b = in[i];
    if (t.single[b] != kLeadByte) {
      if (t.single[b] < 0xFF61 || t.single[b] > 0xFF9F) return false;  // not half-width katakana
      i = SkipAscii(in, i + 1, n);
      continue;
    }
    if (i + 1 >= n) return false;
    const char32_t cp = t.pair[(b << 8) | in[i + 1]];
    if (cp == kInvalid || (cp >= 0xE000 && cp <= 0xF8FF)) return false;
    evidence = evidence || in[i + 1] >= 0x80;
    i = SkipAscii(in, i + 2, n);
  }
  return evidence;
}

TextLines SplitFileLines(std::string_view bytes) {
  TextLines out;
  DecodeResult d;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool little = bytes[0] == '\xFF';
    out.form = little ? TextForm::kUtf16Le : TextForm::kUtf16Be;
    d = DecodeUtf16(bytes.substr(2), little);
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF" && IsValidUtf8(bytes.substr(3))) {
    out.form = TextForm::kUtf8Bom;
    d.text.assign(bytes.substr(3));
  } else if (ReadsAsUtf8(bytes)) {
    out.form = TextForm::kUtf8;
    d.text.assign(bytes);
  } else {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    d = DecodeCp932(bytes);
  }
  const std::string& text = d.text;
  out.invalid = d.invalid;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) out.binary = true;
      continue;
    }
    out.lines.emplace_back(text, start, i - start);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) out.lines.emplace_back(text, start);
  return out;
}

EncodeResult JoinFileLines(const std::vector<std::string>& lines, TextForm form) {
  std::string joined;
  std::size_t total = 3;
  for (const auto& l : lines) total += l.size() + 2;
  joined.reserve(total);
  if (form == TextForm::kUtf8Bom) joined = "\xEF\xBB\xBF";
  for (const auto& l : lines) {
    joined += l;
    joined += "\r\n";
  }
  switch (form) {
    case TextForm::kCp932:
      return EncodeCp932(joined);
    case TextForm::kUtf8:
    case TextForm::kUtf8Bom:
      return {std::move(joined), 0};
    case TextForm::kUtf16Le:
    case TextForm::kUtf16Be:
      break;
  }
  const bool little = form == TextForm::kUtf16Le;
  EncodeResult out;
  AppendUtf16(out.bytes, 0xFEFF, little);
  for (const char32_t cp : ToCodePoints(joined)) AppendUtf16(out.bytes, cp, little);
  return out;
}

std::string Cp932OrUtf8Bom(EncodeResult cp932, const std::vector<std::string>& lines) {
  if (cp932.unmappable == 0) return std::move(cp932.bytes);
  return JoinFileLines(lines, TextForm::kUtf8Bom).bytes;
}

// ---- characters -------------------------------------------------------------------------------

bool IsValidUtf8(std::string_view s) {
  return ScanUtf8(s, [](char32_t) {});
}

std::u32string ToCodePoints(std::string_view utf8) {
  std::u32string out(utf8.size(), U'\0');  // never more code points than bytes
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) out[n++] = NextCodePoint(utf8, i);
  out.resize(n);
  return out;
}

std::string FromCodePoints(std::u32string_view cps) {
  std::size_t size = 0;
  for (char32_t cp : cps) size += Utf8Size(cp);
  std::string out(size, '\0');
  char* p = out.data();
  for (char32_t cp : cps) p = PutUtf8(p, cp);
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char buf[4];
  out.append(buf, static_cast<std::size_t>(PutUtf8(buf, cp) - buf));
}

std::size_t Len(std::string_view s) {
  std::size_t n = 0, i = 0;
  while (i < s.size()) {
    NextCodePoint(s, i);
    ++n;
  }
  return n;
}

std::string Left(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, ByteOffsetOf(s, n)));
}

std::string Right(std::string_view s, std::size_t n) {
  std::size_t len = Len(s);
  if (n >= len) return std::string(s);
  return std::string(s.substr(ByteOffsetOf(s, len - n)));
}

std::string Mid(std::string_view s, std::size_t start) {
  if (start == 0) start = 1;
  return std::string(s.substr(ByteOffsetOf(s, start - 1)));
}

std::string Mid(std::string_view s, std::size_t start, std::size_t n) {
  if (start == 0) start = 1;
  std::string_view rest = s.substr(ByteOffsetOf(s, start - 1));
  return std::string(rest.substr(0, ByteOffsetOf(rest, n)));
}

std::size_t InStr(std::string_view s, std::string_view what, std::size_t start) {
  if (start == 0) start = 1;
  std::size_t len = Len(s);
  if (start > len + 1) return 0;
  if (what.empty()) return start;
  std::size_t from = ByteOffsetOf(s, start - 1);
  std::size_t pos = s.find(what, from);
  if (pos == std::string_view::npos) return 0;
  return start + Len(s.substr(from, pos - from));
}

std::string Replace(std::string_view s, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (true) {
    std::size_t pos = s.find(what, i);
    if (pos == std::string_view::npos) break;
    out.append(s.substr(i, pos - i));
    out.append(with);
    i = pos + what.size();
  }
  out.append(s.substr(i));
  return out;
}

std::string LTrim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

std::string_view TrimmedView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimmedView(s)); }

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
  std::vector<std::string> out;
  if (delimiter.empty()) {
    out.emplace_back(s);
    return out;
  }
  std::size_t i = 0;
  while (true) {
    std::size_t pos = s.find(delimiter, i);
    if (pos == std::string_view::npos) break;
    out.emplace_back(s.substr(i, pos - i));
    i = pos + delimiter.size();
  }
  out.emplace_back(s.substr(i));
  return out;
}

std::string Join(const std::vector<std::string>& items, std::string_view delimiter) {
  std::string out;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) out.append(delimiter);
    out.append(items[k]);
  }
  return out;
}

// ---- width ------------------------------------------------------------------------------------

std::string ToFullWidth(std::string_view s) {
  // Every input byte gives at most three output bytes: an ASCII byte one character of three
  // bytes, a sequence of two to four bytes (or an invalid byte as U+FFFD) at most as many, and a
  // katakana with its mark (six bytes) one character of three.
  std::string out;
  out.resize(s.size() * 3);
  char* const begin = out.data();
  char* p = begin;
  ForEachFullWidth(s, [&p](char32_t cp) { p = PutUtf8(p, cp); });
  out.resize(static_cast<std::size_t>(p - begin));
  return out;
}

void AppendFullWidthCodePoints(std::string_view s, std::u32string& out) {
  // Never more code points than bytes.
  const std::size_t start = out.size();
  out.resize(start + s.size());
  char32_t* const begin = out.data() + start;
  char32_t* p = begin;
  ForEachFullWidth(s, [&p](char32_t cp) { *p++ = cp; });
  out.resize(start + static_cast<std::size_t>(p - begin));
}

char32_t FullWidthAt(std::u32string_view cps, std::size_t i, std::size_t& used) {
  used = 1;
  const char32_t cp = cps[i];
  if (!IsHalfWidthKana(cp)) return FullWidthOfOther(cp);
  bool combined = false;
  const char32_t full = FullWidthKana(cp, i + 1 < cps.size() ? cps[i + 1] : 0, combined);
  if (combined) used = 2;
  return full;
}

std::string ToHalfWidth(std::string_view s) {
  const auto& table = FullToHalfKana();
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {  // ASCII stays as it is
      out.push_back(s[i++]);
      continue;
    }
    char32_t cp = NextCodePoint(s, i);
    if (cp == 0x3000) {
      out.push_back(' ');
    } else if (cp >= 0xFF01 && cp <= 0xFF5E) {
      out.push_back(static_cast<char>(cp - 0xFEE0));
    } else if (cp >= 0x3000 && cp <= 0x30FF) {
      auto it = std::lower_bound(table.begin(), table.end(), cp,
                                 [](const auto& e, char32_t v) { return e.first < v; });
      if (it != table.end() && it->first == cp) {
        AppendUtf8(out, it->second.base);
        if (it->second.mark != 0) AppendUtf8(out, it->second.mark);
      } else {
        AppendUtf8(out, cp);
      }
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

bool EqualsWidthInsensitive(std::string_view a, std::string_view b) {
  return ToFullWidth(a) == ToFullWidth(b);
}

int CharDisplayWidth(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return 1;
  if (cp >= 0x10000) return 2;
  std::uint16_t code = Tables().encode[cp];
  if (code == kUnmappable) return 2;
  return code < 0x100 ? 1 : 2;
}

std::size_t DisplayWidth(std::string_view s) {
  std::size_t w = 0, i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++w;
      ++i;
      continue;
    }
    w += static_cast<std::size_t>(CharDisplayWidth(NextCodePoint(s, i)));
  }
  return w;
}

}  // namespace zelvart::platform
