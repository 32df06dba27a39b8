// TempCollector: the drawing environment that keeps what a rubber band's Draw hands over.
#pragma once

#include <vector>

#include "engine/document_display.h"
#include "engine/runtime/front_end.h"

namespace zelvart::engine {

// Keeps every temporary element a Draw hands to DrawTemp, in order: in its own `items`, or
// appended to a list it is given.
class TempCollector : public EngineDrawEnv {
 public:
  TempCollector() : out_(&items) {}
  explicit TempCollector(std::vector<TempItem>& out) : out_(&out) {}
  TempCollector(const TempCollector&) = delete;
  TempCollector& operator=(const TempCollector&) = delete;

  void DrawTemp(const EngineAttributes& attrs, const EngineElement& el) override {
    out_->push_back(TempItem{attrs, el});
  }

  std::vector<TempItem> items;  // with no list given

 private:
  std::vector<TempItem>* out_;
};

}  // namespace zelvart::engine
