// The end points and colours of a run's lines and arcs, found once and handed from stage to
// stage so that no stage recomputes them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"

namespace zelvart {

// An element's two ends: start, end.
using EndPair = std::array<engine::Vec2, 2>;

// By position in a list of element ids: the ends of each live line or arc as
// tally_internal::ElementEndpoints gives them for its current geometry, and its colour.
struct ElementEnds {
  std::vector<EndPair> ends;
  std::vector<std::int32_t> colours;
  std::vector<char> valid;  // 0 for a dead id or another kind (its ends and colour are unset)

  std::size_t size() const { return ends.size(); }
  void Reserve(std::size_t n) {
    ends.reserve(n);
    colours.reserve(n);
    valid.reserve(n);
  }
  void Add(const EndPair& e, std::int32_t colour, bool is_line_or_arc) {
    ends.push_back(e);
    colours.push_back(colour);
    valid.push_back(is_line_or_arc ? 1 : 0);
  }

  // The ends and colours of the elements `ids` as the drawing holds them now.
  static ElementEnds Of(const engine::EngineDocument& doc, const std::vector<std::int32_t>& ids);
};

}  // namespace zelvart
