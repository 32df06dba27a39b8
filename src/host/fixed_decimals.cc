// Numbers as text with a fixed count of decimals.
#include "host/fixed_decimals.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/numbers.h"

namespace zelvart {
namespace {

// Plain decimal form of a finite value with at most 15 significant digits and no exponent, for
// the magnitudes where the shared formatter switches to one.
std::string PlainFromScientific(double value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out.push_back('.');
      out += digits.substr(whole);
    }
  }
  return out;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return platform::FormatNumber(value);
  std::string s = platform::FormatNumber(value);
  if (s.find_first_of("Ee") != std::string::npos) s = PlainFromScientific(value);
  if (s.find('.') == std::string::npos) s.push_back('.');
  s.append(30, '0');
  const std::size_t p = s.find('.');
  if (decimals <= 0) return s.substr(0, p);
  return s.substr(0, p + 1 + static_cast<std::size_t>(decimals));
}

}  // namespace zelvart
