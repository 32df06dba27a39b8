// Next loop element search over an end-point grid.
#include "tally/next_loop_element.h"

#include <cmath>
#include <limits>

#include "tally/tally_geometry.h"

namespace zelvart {

// Finds the element that continues a loop at a point, without scanning the whole candidate list.
// Construction files both ends of each valid candidate in a point grid, tagged with list position
// and colour. A search asks the grid for ends near the point, keeps the lowest matching position,
// then reads that element from the document and turns it to start at the joining end. The index
// holds a reference to the document, which must outlive it.
LoopElementIndex::LoopElementIndex(const engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& candidates, double tolerance)
    : LoopElementIndex(doc, candidates, ElementEnds::Of(doc, candidates), tolerance) {}

LoopElementIndex::LoopElementIndex(const engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& candidates,
                                   const ElementEnds& given_ends, double tolerance)
    : doc_(doc), tolerance_(tolerance), grid_(tolerance, 2 * candidates.size()) {
  // Ends that are not the list's are found afresh.
  const ElementEnds fresh =
      given_ends.size() != candidates.size() ? ElementEnds::Of(doc, candidates) : ElementEnds{};
  // Binds to one of two existing objects, so the ends are not copied. Only the sizes are compared,
  // so a list of equal length is taken as matching.
  const ElementEnds& ends = given_ends.size() != candidates.size() ? fresh : given_ends;
  candidates_.reserve(candidates.size());
  constexpr std::size_t kFetchAhead = 8;  // the buckets of a large grid are not in the cache
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (k + kFetchAhead < candidates.size() && ends.valid[k + kFetchAhead]) {
      grid_.Prefetch(ends.ends[k + kFetchAhead][0]);
      grid_.Prefetch(ends.ends[k + kFetchAhead][1]);
    }
    Candidate c{candidates[k], 0, {}};
    if (ends.valid[k]) {
      c.colour = ends.colours[k];
      c.ends = ends.ends[k];
      const auto pos = static_cast<std::int32_t>(k);
      // The payload packs position and end: candidate 3 files 6 and 7, and halving either gives 3
      // again.
      grid_.Insert(c.ends[0], pos * 2, c.colour);
      grid_.Insert(c.ends[1], pos * 2 + 1, c.colour);
    }
    // Invalid candidates are stored too, with colour 0, so that positions here stay equal to
    // positions in the caller's list.
    candidates_.push_back(c);
  }
}

int LoopElementIndex::ColourOf(std::int32_t id) const {
  const std::optional<engine::EngineAttributes> a = doc_.GetAttributes(id);
  return a ? a->Colour() : 0;
}

bool LoopElementIndex::Joins(engine::Vec2 a, engine::Vec2 b) const {
  return std::fabs(a.x - b.x) < tolerance_ && std::fabs(a.y - b.y) < tolerance_;
}

std::optional<NextLoopElement> LoopElementIndex::FindNextLoopElement(std::int32_t current_id,
                                                                     engine::Vec2 p) const {
  return FindNextLoopElement(current_id, ColourOf(current_id), p);
}

std::optional<NextLoopElement> LoopElementIndex::FindNextLoopElement(std::int32_t current_id,
                                                                     int colour,
                                                                     engine::Vec2 p) const {
  // Written as a negation so that a NaN tolerance is turned away as well.
  if (!(tolerance_ > 0)) return std::nullopt;
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  grid_.ForEachNear(p, [&](engine::Vec2 end, std::int32_t payload, std::int32_t end_colour) {
    const std::int32_t pos = payload / 2;
    // Keeping the lowest position makes the result independent of the order in which the grid
    // visits its entries.
    if (pos >= best || end_colour != colour || !Joins(end, p)) return;
    if (candidates_[static_cast<std::size_t>(pos)].id == current_id) return;
    best = pos;
  });
  if (best == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  const Candidate& c = candidates_[static_cast<std::size_t>(best)];
  const engine::EngineElement* e = doc_.PeekElement(c.id);
  if (!e) return std::nullopt;
  NextLoopElement found;
  found.kind = e->Kind();
  found.id = c.id;
  found.position = best;
  // When both ends of a short element join the point, the first wins and the stored direction is
  // kept.
  if (Joins(c.ends[0], p)) {
    found.element = *e;
    found.end = c.ends[1];
  } else if (e->Kind() == engine::kKindLine) {
    // A line keeps its ends as given: its reverse ends where it started.
    found.element.Define(c.ends[1].x, c.ends[1].y, c.ends[0].x, c.ends[0].y);
    found.end = c.ends[0];
  } else {
    // The reversed arc's end comes from its own angles, which may differ from the start's in
    // the last bits.
    found.element.Define(e->X(), e->Y(), e->Radius(), e->StartAngle() + e->SweepAngle(),
                         -e->SweepAngle());
    // Filled only because the call returns both ends; the search needs just the far one.
    engine::Vec2 start;
    tally_internal::ElementEndpoints(found.element, start, found.end);
  }
  return found;
}

}  // namespace zelvart
