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
  if (!progress_) return;
  const int p = static_cast<int>(platform::RoundHalfEven(static_cast<double>(k) / total_ * 100.0));
  if (p == last_) return;
  last_ = p;
  progress_->SetMessage(ProgressMessage(p));
}

}  // namespace zelvart
