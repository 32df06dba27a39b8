// The progress window's message line.
#include "tally/tally_progress.h"

namespace zelvart {

std::string ProgressMessage(int percent) {
  std::string out(kProgressMessage);
  out += " (";
  out += std::to_string(percent);
  out += "%)";
  return out;
}

}  // namespace zelvart
