// Keyword text parsers.
#include "tally/keyword_parsers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

using platform::FromCodePoints;
using platform::ToCodePoints;

// A text in one width form with, for each of its characters, where it starts in the original.
struct WidthForm {
  std::u32string original;
  std::u32string form;
  std::vector<std::size_t> to_original;  // form.size() + 1 entries

  // `form_pos` may equal form.size(): the closing entry maps the end of a match at the very end of
  // the text to original.size().
  std::size_t OriginalAt(std::size_t form_pos) const { return to_original[form_pos]; }
};

// The full-width form of a text, character by character as ToFullWidth makes it.
WidthForm MakeFullWidthForm(std::string_view text) {
  WidthForm w;
  w.original = ToCodePoints(text);
  const std::u32string_view o = w.original;
  w.form.reserve(o.size());
  w.to_original.reserve(o.size() + 1);
  std::size_t i = 0;
  while (i < o.size()) {
    std::size_t used = 1;
    w.form.push_back(platform::FullWidthAt(o, i, used));
    w.to_original.push_back(i);
    // When one character of the form takes in two of the original, `used` is 2 and the form is
    // shorter: after such a merge at 0, form position 1 maps to 2. Positions in the form therefore
    // never index `original` directly.
    i += used;
  }
  w.to_original.push_back(o.size());
  return w;
}

std::u32string Half(std::string_view s) {
  // ASCII has no other half-width form.
  if (std::all_of(s.begin(), s.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // Widening byte by byte is right only below 0x80, where a byte is a whole character.
    return std::u32string(s.begin(), s.end());
  }
  return ToCodePoints(platform::ToHalfWidth(s));
}
std::u32string Full(std::string_view s) {
  std::u32string out;
  platform::AppendFullWidthCodePoints(s, out);
  return out;
}

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAnyDigit(char32_t c) { return IsAsciiDigit(c) || (c >= U'０' && c <= U'９'); }
bool IsNumberChar(char32_t c) { return IsAsciiDigit(c) || c == U'.'; }

template <typename Pred>
std::u32string_view ReadForward(std::u32string_view s, std::size_t from, Pred ok) {
  std::size_t end = from;
  while (end < s.size() && ok(s[end])) ++end;
  return s.substr(from, end - from);
}

template <typename Pred>
std::u32string_view ReadBackward(std::u32string_view s, std::size_t before, Pred ok) {
  // Walks left from `before`, yet returns the run in reading order: "a12t" with `before` at the
  // "t" gives "12".
  std::size_t begin = before;
  while (begin > 0 && ok(s[begin - 1])) --begin;
  return s.substr(begin, before - begin);
}

// Digits with at most one "." and at least one digit: "12", "12.5", "12.", ".5".
bool IsDecimalNumber(std::u32string_view s) {
  int dots = 0;
  int digits = 0;
  for (const char32_t c : s) {
    if (c == U'.') {
      ++dots;
    } else {
      // Whatever is not "." counts as a digit, so callers must pass only characters that satisfy
      // IsNumberChar.
      ++digits;
    }
  }
  return digits > 0 && dots <= 1;
}

// `s` holds only ASCII digits and "." (IsNumberChar), so its UTF-8 form is one byte each.
double DecimalValue(std::u32string_view s) {
  std::string ascii(s.size(), '\0');
  for (std::size_t i = 0; i < s.size(); ++i) ascii[i] = static_cast<char>(s[i]);
  return std::strtod(ascii.c_str(), nullptr);
}

// The number next to the first keyword found with one (see ParseThickness); `found` gets the
// keyword as listed and `at` its position in `w`. False when no number was read.
struct KeywordNumber {
  bool number = false;  // characters were read next to the keyword
  bool valid = false;   // and they form a decimal number
  double value = 0;
  std::size_t at = 0;                    // occurrence in the half-width text
  const std::string* keyword = nullptr;  // as listed; null when no keyword occurred
};

// The order of the list, not of the text, decides which keyword wins, and only the first
// occurrence of each is looked at. `w` must already be in half-width form, as each keyword is
// converted to it before the search.
KeywordNumber FindKeywordNumber(std::u32string_view w, const KeywordList& keywords) {
  KeywordNumber r;
  for (const std::string& k : keywords) {
    if (k.empty()) continue;
    const std::u32string hk = Half(k);
    const std::size_t pos = w.find(hk);
    if (pos == std::u32string::npos) continue;
    // Set before a number is known, so when no keyword has one, the last listed keyword that
    // occurs is reported.
    r.keyword = &k;
    r.at = pos;
    std::u32string_view digits = ReadForward(w, pos + hk.size(), IsNumberChar);
    // The number after the keyword wins over the one before: with keyword "t", "3t12" reads 12,
    // while "12t" falls back to the 12 in front.
    if (digits.empty()) digits = ReadBackward(w, pos, IsNumberChar);
    if (digits.empty()) continue;
    r.number = true;
    r.valid = IsDecimalNumber(digits);
    if (r.valid) r.value = DecimalValue(digits);
    // A malformed number such as "1.2.3" ends the search too, with `valid` false; later keywords
    // are not tried.
    return r;
  }
  return r;
}

std::u32string TrimmedHalf(std::string_view text) {
  return ToCodePoints(platform::TrimmedView(platform::ToHalfWidth(text)));
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }

}  // namespace

double ParseThickness(std::string_view text, const KeywordList& keywords, std::string& keyword) {
  // The text passed is a temporary; the result may outlive it because it points only into
  // `keywords`.
  const KeywordNumber r = FindKeywordNumber(TrimmedHalf(text), keywords);
  keyword = r.keyword ? *r.keyword : std::string();
  return r.number && r.valid ? r.value : 0.0;
}

std::int32_t ParseQuantity(std::string_view text, const KeywordList& keywords, std::string& tail) {
  const std::u32string w = TrimmedHalf(text);
  const KeywordNumber r = FindKeywordNumber(w, keywords);
  tail.clear();
  // The tail starts at the keyword, not at the number: "12pcs A" with keyword "pcs" gives "pcs A".
  // It is filled even when the quantity comes out as 0.
  if (r.keyword) tail = platform::Trim(FromCodePoints(std::u32string_view(w).substr(r.at, 255)));
  if (!r.number || !r.valid) return 0;
  const double n = platform::RoundHalfEven(r.value);
  // Tested before the cast, since converting a double beyond the int32 range is undefined. No sign
  // is ever read, so no lower bound is needed.
  if (!(n <= std::numeric_limits<std::int32_t>::max())) return 0;
  return static_cast<std::int32_t>(n);
}

std::string ParseMaterial(std::string_view text, const KeywordList& keywords) {
  // Matching in full-width form finds a keyword in either width, while the token is cut from the
  // original and keeps its width as typed.
  const WidthForm w = MakeFullWidthForm(text);
  std::u32string_view token;  // of the last keyword that occurs
  for (const std::string& k : keywords) {
    if (k.empty()) continue;
    const std::size_t pos = w.form.find(Full(k));
    if (pos == std::u32string::npos) continue;
    const std::size_t from = w.OriginalAt(pos);
    std::size_t to = from;
    while (to < w.original.size() && !IsBlank(w.original[to])) ++to;
    // Each later keyword in the list that occurs overwrites the token, wherever it stands in the
    // text.
    token = std::u32string_view(w.original).substr(from, to - from);
  }
  return FromCodePoints(token);
}

std::int32_t NumberNextToKeyword(std::string_view text, std::string_view keyword) {
  if (keyword.empty()) return 0;
  const WidthForm w = MakeFullWidthForm(platform::Trim(text));
  const std::u32string k = Full(keyword);
  const std::size_t pos = w.form.find(k);
  if (pos == std::u32string::npos) return 0;
  // Here the number before the keyword wins, the reverse of FindKeywordNumber: "3x5" with keyword
  // "x" gives 3.
  std::u32string_view digits = ReadBackward(w.original, w.OriginalAt(pos), IsAnyDigit);
  // k.size() counts characters of the form, so the end of the match is mapped as a whole instead
  // of being added to the original position.
  if (digits.empty()) digits = ReadForward(w.original, w.OriginalAt(pos + k.size()), IsAnyDigit);
  std::int64_t value = 0;
  for (const char32_t c : digits) {
    const int d = IsAsciiDigit(c) ? static_cast<int>(c - U'0') : static_cast<int>(c - U'０');
    value = value * 10 + d;
    // Checked after each digit, so `value` stays far below the int64 limit however long the run
    // is; larger numbers saturate.
    if (value > std::numeric_limits<std::int32_t>::max()) {
      return std::numeric_limits<std::int32_t>::max();
    }
  }
  return static_cast<std::int32_t>(value);
}

std::string StripPartName(std::string_view text, const KeywordList& quantity_keywords,
                          const KeywordList& thickness_keywords) {
  const std::string w = platform::ToHalfWidth(text);
  std::size_t bq = 0;
  std::string tail;
  const std::int32_t n = ParseQuantity(w, quantity_keywords, tail);
  // The quantity counts only where its number stands right before the keyword: "AB 12pcs" gives n
  // = 12 and tail "pcs", "12pcs" is found at 4 (positions start at 1, 0 means not found), and the
  // name becomes "AB".
  if (n > 0 && !tail.empty()) bq = platform::InStr(w, platform::FormatInt(n) + tail);
  std::size_t bt = 0;
  std::string keyword;
  const double t = ParseThickness(w, thickness_keywords, keyword);
  // The thickness is looked for the other way round, keyword first: "t9" matches, "9t" does not.
  if (t > 0 && !keyword.empty()) bt = platform::InStr(w, keyword + platform::FormatNumber(t));
  std::size_t cut = 0;
  if (bq > 0 && (bt == 0 || bq < bt)) cut = bq;
  if (bt > 0 && (bq == 0 || bt <= bq)) cut = bt;
  // Without a cut the text returns exactly as given; with one, the name comes back in half-width
  // form.
  if (cut == 0) return std::string(text);
  return platform::Trim(platform::Left(w, cut - 1));
}

std::string GetPlateItemValue(std::string_view text, std::string_view label, std::string_view kind,
                              const KeywordList& member_keywords) {
  if (label.empty()) return "";
  const WidthForm w = MakeFullWidthForm(text);
  const std::size_t pos = w.form.find(Full(label));
  if (pos == std::u32string::npos) return "";
  if (kind != "部材名") return "";
  const std::string tail =
      FromCodePoints(std::u32string_view(w.original).substr(w.OriginalAt(pos)));
  // Converted again so that positions count from the label, which itself stays at the front of the
  // result.
  const WidthForm t = MakeFullWidthForm(tail);
  std::size_t best = std::u32string::npos;
  for (const std::string& k : member_keywords) {
    if (k.empty()) continue;
    const std::size_t p = t.form.find(Full(k));
    // The earliest occurrence in the text wins, whatever the order of the list; npos is the
    // largest size_t, so a keyword not found never passes the test.
    if (p < best) best = p;
  }
  if (best == std::u32string::npos) return "";
  return platform::Trim(
      FromCodePoints(std::u32string_view(t.original).substr(0, t.OriginalAt(best))));
}

int SplitThreeNumbers(std::string_view text, std::string& first, std::string& second,
                      std::string& third) {
  std::string* out[3] = {&first, &second, &third};
  // Cleared before `text` is read, so `text` must not view one of the three outputs.
  for (std::string* o : out) o->clear();
  const std::u32string s = ToCodePoints(text);
  std::size_t i = 0;
  for (std::string* o : out) {
    while (i < s.size() && !IsAnyDigit(s[i])) ++i;
    if (i >= s.size()) break;
    const std::size_t start = i;
    while (i < s.size() && IsAnyDigit(s[i])) ++i;
    *o = platform::ToHalfWidth(FromCodePoints(std::u32string_view(s).substr(start, i - start)));
    if (i >= s.size()) break;
    // "12x34-5" gives "12", "34", "5"; a "." separates as well, so "1.5x2" gives "1", "5", "2".
    // Digits after the third run are ignored.
    ++i;  // the character that ended the run
  }
  // On 0 the runs found so far remain in the outputs: "12x5" leaves "12", "5" and an empty third.
  return !first.empty() && !second.empty() && !third.empty() ? 1 : 0;
}

}  // namespace zelvart
