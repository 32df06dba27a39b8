// Text forms of the plate table's index and id lists.
#include "tally/plate_table.h"

namespace zelvart {

std::string JoinIds(const std::vector<std::int32_t>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(ids[i]);
  }
  return out;
}

}  // namespace zelvart
