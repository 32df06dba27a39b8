// The number formatter, numeric-text tests and parses, and half-to-even rounding.
#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace zelvart::platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Length of the longest numeric prefix of s (sign, digits, ".", exponent); 0 when it has no
// mantissa digit.
std::size_t NumericPrefix(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t exp_digits = 0;
    while (j < s.size() && IsDigit(s[j])) ++j, ++exp_digits;
    if (exp_digits > 0) i = j;
  }
  return i;
}

// Converts a numeric prefix as found above; from_chars takes no leading "+".
std::optional<double> Convert(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

// Whether the numeric prefix `s` (as found above), out of the range of a double, lies beyond it
// (else it is too small for it): its decimal order, the digits before the point from the first
// that is not 0 (less the zeros after the point before the first digit) plus the exponent.
bool BeyondRange(std::string_view s) {
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::int64_t order = 0;
  bool significant = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    significant = significant || s[i] != '0';
    if (significant) ++order;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]) && !significant; ++i) {
      significant = s[i] != '0';
      if (!significant) --order;
    }
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::int64_t exponent = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      exponent = std::min<std::int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
    }
    order += negative ? -exponent : exponent;
  }
  return order > 0;
}

}  // namespace

std::string FormatNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  if (value == 0) return "0";
  // A whole number of at most 15 digits is its own 15-significant-digit form, written out in
  // full: the common case (counts, thicknesses) without the scientific round trip.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    return FormatInt(static_cast<std::int64_t>(value));
  }
  // d.dddddddddddddde+XX: 15 significant digits, correctly rounded.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (IsDigit(c)) digits.push_back(c);
  }
  int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (negative) out.push_back('-');
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      std::size_t int_digits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= int_digits) {
        out += digits;
        out.append(int_digits - digits.size(), '0');
      } else {
        out.append(digits, 0, int_digits);
        out.push_back('.');
        out.append(digits, int_digits);
      }
    }
    return out;
  }
  out.push_back(digits[0]);
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits, 1);
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  int mag = std::abs(exponent);
  if (mag < 10) out.push_back('0');
  out += std::to_string(mag);
  return out;
}

std::string FormatInt(std::int64_t value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, res.ptr);
}

bool IsNumericText(std::string_view s) {
  s = TrimBlanks(s);
  return !s.empty() && NumericPrefix(s) == s.size();
}

double Val(std::string_view s) {
  const std::optional<double> value = LeadingNumber(s);
  return value && std::isfinite(*value) ? *value : 0;
}

std::optional<double> LeadingNumber(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  const std::string_view number = s.substr(0, NumericPrefix(s));
  if (number.empty()) return std::nullopt;
  if (const std::optional<double> value = Convert(number)) return value;
  const double magnitude = BeyondRange(number) ? std::numeric_limits<double>::infinity() : 0.0;
  return number.front() == '-' ? -magnitude : magnitude;
}

std::optional<double> ParseDouble(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty() || NumericPrefix(s) != s.size()) return std::nullopt;
  return Convert(s);
}

std::optional<std::int64_t> ParseInt(std::string_view s) {
  s = TrimBlanks(s);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double whole = std::floor(value);
  double frac = value - whole;
  if (frac > 0.5) return whole + 1;
  if (frac < 0.5) return whole;
  return std::fmod(whole, 2.0) == 0 ? whole : whole + 1;
}

}  // namespace zelvart::platform
