// The continuation of a loop at an end point: an index of the candidate lines and arcs by their
// end points.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "tally/element_ends.h"
#include "tally/point_grid.h"

namespace zelvart {

struct NextLoopElement {
  int kind = 0;                   // 2 line, 3 arc
  engine::EngineElement element;  // the found geometry, oriented to start at the joining end
  std::int32_t id = 0;
  std::int32_t position = 0;  // its place in the index's list of candidates
  engine::Vec2 end;  // the end point of `element` (as tally_internal::ElementEndpoints gives it)
};

// The candidates (in list order) by their end points as they are when the index is built; the
// drawing must not change while the index is used.
class LoopElementIndex {
 public:
  // `tolerance`: an end joins a point when both coordinate differences are strictly below it,
  // so a tolerance of 0 or less joins nothing.
  LoopElementIndex(const engine::EngineDocument& doc, const std::vector<std::int32_t>& candidates,
                   double tolerance);
  // The same with the candidates' ends and colours known (ElementEnds::Of(doc, candidates)).
  LoopElementIndex(const engine::EngineDocument& doc, const std::vector<std::int32_t>& candidates,
                   const ElementEnds& ends, double tolerance);

  // FindNextLoopElement: the first candidate in list order, other than `current_id`, that is a
  // line or arc of the current element's colour with an end joining `p`. Its first end is tested
  // first: a match there gives the stored geometry, otherwise the reversed one (an arc reversed
  // as start + sweep with the negated sweep). nullopt when nothing continues the loop.
  std::optional<NextLoopElement> FindNextLoopElement(std::int32_t current_id, engine::Vec2 p) const;
  // The same with the current element's colour already known.
  std::optional<NextLoopElement> FindNextLoopElement(std::int32_t current_id, int colour,
                                                     engine::Vec2 p) const;

  // Colour of a candidate (or of any live element of the drawing); 0 for a dead id.
  int ColourOf(std::int32_t id) const;
  // Colour of the candidate at `position` of the list; 0 when it is no live line or arc.
  int ColourAt(std::size_t position) const { return candidates_[position].colour; }
  // The ends of the candidate at `position` (a live line or arc).
  const EndPair& EndsAt(std::size_t position) const { return candidates_[position].ends; }

 private:
  struct Candidate {
    std::int32_t id;
    int colour;  // 0 for a candidate that is no line or arc
    EndPair ends;
  };
  bool Joins(engine::Vec2 a, engine::Vec2 b) const;

  const engine::EngineDocument& doc_;
  double tolerance_;
  std::vector<Candidate> candidates_;
  tally_internal::PointGrid grid_;  // payload: position * 2 + end
};

}  // namespace zelvart
