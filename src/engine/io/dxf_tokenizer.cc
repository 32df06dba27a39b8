// Group code / value pairs of ASCII DXF text, and the tolerant number parsers.
#include "engine/io/dxf_tokenizer.h"

#include <charconv>
#include <cmath>

namespace zelvart::engine::io {

namespace {

// Walks a text held in memory line by line: Next() takes two lines per pair through NextLine(),
// which moves pos_ and line_ together. Values come out as views into that text, so it must outlive
// the tokenizer and its pairs. A malformed code line sets error_, which stops further reading
// until Resync() clears it. The number parsers keep no state; they try the strict form first and
// the tolerant one only when that fails.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::optional<double> FromChars(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (*first == '+') ++first;  // from_chars refuses a leading plus
  double value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // Requires the whole text to be consumed, so "2,5" fails here with ptr at the comma and goes on
  // to the tolerant path.
  if (ptr != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  if (ec != std::errc()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string_view TrimDxf(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::optional<double> ParseDxfDouble(std::string_view s) {
  s = TrimDxf(s);
  if (auto v = FromChars(s)) return v;
  // The tolerant forms: a decimal comma, blanks inside the number. Only short texts qualify.
  if (s.empty() || s.size() > 64) return std::nullopt;
  // The size check above bounds n, as each character of s adds at most one byte.
  char buffer[64];
  std::size_t n = 0;
  int commas = 0;
  bool dot = false;
  for (char c : s) {
    if (c == ' ' || c == '\t') continue;
    if (c == '.') dot = true;
    if (c == ',') {
      ++commas;
      c = '.';
    }
    buffer[n++] = c;
  }
  // A comma beside a dot, as in "1,234.5", or a second comma is ambiguous and is refused rather
  // than guessed.
  if (commas > 1 || (commas == 1 && dot)) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) {
    char c = buffer[i];
    bool ok = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
    if (!ok) return std::nullopt;  // keeps "nan", "inf" and words out
  }
  return FromChars(std::string_view(buffer, n));
}

std::optional<std::int64_t> ParseDxfInt(std::string_view s) {
  s = TrimDxf(s);
  if (!s.empty()) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (*first == '+') ++first;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) return value;
  }
  auto d = ParseDxfDouble(s);
  // "1.0" arrives here because the integer parse stops at the dot. The 9.0e15 bound lies below
  // 2^53, where doubles still hold every whole number exactly, and keeps the cast in range.
  if (!d || *d != std::floor(*d) || std::fabs(*d) > 9.0e15) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

DxfTokenizer::DxfTokenizer(std::string_view text) : text_(text) {
  // A UTF-8 byte order mark in front of the first code is ignored.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

std::string_view DxfTokenizer::NextLine() {
  const std::size_t size = text_.size();
  const char* data = text_.data();
  std::size_t start = pos_;
  std::size_t i = start;
  while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
  std::string_view line(data + start, i - start);
  if (i < size) {
    // CR LF counts as one line end; taking only the CR would yield an extra empty line and shift
    // codes against values.
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') {
      i += 2;
    } else {
      i += 1;
    }
  }
  pos_ = i;
  ++line_;
  return line;
}

bool DxfTokenizer::Resync() {
  error_ = {};
  pushed_ = false;
  while (pos_ < text_.size()) {
    std::size_t start = pos_;
    std::int64_t start_line = line_;
    if (TrimDxf(NextLine()) == "0") {
      // Rewinds to before the "0" line so that the following Next() reads it as a group code.
      pos_ = start;
      line_ = start_line;
      return true;
    }
  }
  return false;
}

void DxfTokenizer::PushBack(const DxfPair& pair) {
  // There is a single slot: a second call before Next() replaces the first pair.
  pushed_ = true;
  pushed_pair_ = pair;
}

bool DxfTokenizer::Next(DxfPair& pair) {
  if (pushed_) {
    pushed_ = false;
    pair = pushed_pair_;
    return true;
  }
  if (!error_.empty()) return false;
  if (pos_ >= text_.size()) return false;
  std::string_view code_line = NextLine();
  std::int64_t code_line_number = line_;
  // Fast path: digits only (optionally led by blanks and a minus, which real writers emit).
  std::string_view code_text = TrimDxf(code_line);
  if (code_text.empty() && pos_ >= text_.size()) return false;  // trailing blank line
  int code = 0;
  const char* first = code_text.data();
  const char* last = first + code_text.size();
  auto [ptr, ec] = std::from_chars(first, last, code);
  if (code_text.empty() || ec != std::errc() || ptr != last) {
    error_ = "ｸﾞﾙｰﾌﾟｺｰﾄﾞが数値ではありません";
    error_line_ = code_line_number;
    return false;
  }
  if (pos_ >= text_.size()) {
    error_ = "ｸﾞﾙｰﾌﾟｺｰﾄﾞの値がないままﾌｧｲﾙが終わっています";
    error_line_ = code_line_number;
    return false;
  }
  pair.code = code;
  pair.value = NextLine();
  // line_ has already moved on to the value line, hence the saved number.
  pair.line = code_line_number;
  return true;
}

}  // namespace zelvart::engine::io
