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

void PercentReporter::Report(std::size_t k) {
  const int p = static_cast<int>(platform::RoundHalfEven(static_cast<double>(k) / total_ * 100.0));
  // k / total * 100 stays within (p - 0.5, p + 0.5) for the items two steps inside the bounds
  // where it reaches either: they show p again without being worked out.
  const double fall = (p - 0.5) * total_ / 100.0 + 2.0;
  const double rise = (p + 0.5) * total_ / 100.0 - 2.0;
  quiet_from_ = 0;
  quiet_until_ = 0;
  if (fall <= static_cast<double>(k) && static_cast<double>(k) < rise) {
    quiet_from_ = fall > 0 ? static_cast<std::size_t>(fall) + 1 : 0;
    quiet_until_ = static_cast<std::size_t>(rise);
  }
  if (p == last_) return;
  last_ = p;
  progress_->SetMessage(ProgressMessage(p));
}

}  // namespace zelvart
