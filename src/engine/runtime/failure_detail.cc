// The detail line of a failed callback's error box.
#include "engine/runtime/failure_detail.h"

#include <new>

namespace zelvart::engine {

std::string FailureDetail(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "ﾒﾓﾘが足りません";
  return std::string("詳細: ") + e.what();
}

}  // namespace zelvart::engine
