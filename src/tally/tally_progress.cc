// The progress window's message line.
#include "tally/tally_progress.h"

#include "platform/numbers.h"

namespace zelvart {

std::string ProgressMessage(int percent) {
  std::string out(kProgressMessage);
  out += " (";
  out += std::to_string(percent);
  out += "%)";
  return out;
}

void PercentReporter::At(std::size_t k) {
  if (!progress_ || k < quiet_until_) return;
  const int p = static_cast<int>(platform::RoundHalfEven(static_cast<double>(k) / total_ * 100.0));
  // The percentage never falls as k grows, and it cannot rise before k / total * 100 reaches
  // p + 0.5: the items two steps short of that show p again without being worked out.
  const double rise = (p + 0.5) * total_ / 100.0 - 2.0;
  quiet_until_ = rise > static_cast<double>(k) ? static_cast<std::size_t>(rise) : 0;
  if (p == last_) return;
  last_ = p;
  progress_->SetMessage(ProgressMessage(p));
}

}  // namespace zelvart
