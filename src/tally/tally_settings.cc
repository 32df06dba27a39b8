// Joint tolerance text parsing.
#include "tally/tally_settings.h"

#include <optional>

#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {

JointTolerance ParseJointTolerance(std::string_view text) {
  const std::string trimmed = platform::Trim(text);
  const std::optional<double> value = platform::ParseDouble(trimmed);
  // Written as a negated comparison so that NaN is refused along with zero, negative and
  // unreadable text.
  if (!value || !(*value > 0.0)) return JointTolerance{};
  JointTolerance t;
  t.value = *value;
  const std::size_t dot = trimmed.find('.');
  const int decimals =
      dot == std::string::npos ? 0 : static_cast<int>(platform::Len(trimmed.substr(dot + 1)));
  // One digit finer than the text was typed: "0.05" has two decimals and gives 3, "2" gives 1.
  t.rounding_digits = decimals + 1;
  return t;
}

}  // namespace zelvart
