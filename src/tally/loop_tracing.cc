// Loop tracing into the plate table.
#include "tally/loop_tracing.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/constants.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "tally/flat_hash_set.h"
#include "tally/plate_bounding_box.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

using engine::EngineElement;
using engine::Vec2;

void FillCircleRecord(PlateRecord& r, const EngineElement& circle, int colour, std::int32_t id) {
  EngineElement item;
  item.Define(circle.X(), circle.Y(), circle.Radius(), 0.0, 2 * engine::kPi);
  r.Elements.Add(item);
  r.CentroidX = circle.X();
  r.CentroidY = circle.Y();
  r.Area = std::fabs(circle.AreaTerm(0, 1));
  r.Colour = colour;
  r.ElementIds.push_back(id);
  r.MinX = circle.X() - circle.Radius();
  r.MaxX = circle.X() + circle.Radius();
  r.MinY = circle.Y() - circle.Radius();
  r.MaxY = circle.Y() + circle.Radius();
}

void FillLoopRecord(PlateRecord& r, std::vector<EngineElement> copies,
                    std::vector<std::int32_t> ids, int colour) {
  double sum = 0;
  for (const EngineElement& c : copies) sum += c.AreaTerm(0, 1);
  tally_internal::LoopMeasure m;
  if (sum > 0) {
    r.Elements = engine::EngineElementList(std::move(copies));
    // The loop is kept as traced: its area is the sum just made.
    m = tally_internal::LoopMeasureWithArea(r.Elements, sum);
  } else {
    r.Elements.Items().reserve(copies.size());
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
      r.Elements.Add(tally_internal::ReversedElement(*it));
    }
    m = tally_internal::LoopAreaAndCentroid(r.Elements);
  }
  r.CentroidX = m.centroid.x;
  r.CentroidY = m.centroid.y;
  r.Area = std::fabs(m.area);
  r.Colour = colour;
  r.ElementIds = std::move(ids);
  const PlateBox box = PlateBoundingBox(r.Elements);
  r.MinX = box.MinX;
  r.MaxX = box.MaxX;
  r.MinY = box.MinY;
  r.MaxY = box.MaxY;
}

// The transitions between two elements a run has followed, by the position (in the list traced)
// of the element they leave. The search from each end of an element is fixed, so an element
// leads to at most two others: they sit beside it (near the entries of its neighbours in the
// list, unlike the entries of a hash table), and only a further one would go to the hash set.
class FollowedTransitions {
 public:
  explicit FollowedTransitions(std::size_t positions) : next_(positions, {0, 0}) {}

  // Notes from -> to (positions); false when it was noted before.
  bool Insert(std::int32_t from, std::int32_t to) {
    std::array<std::int32_t, 2>& n = next_[static_cast<std::size_t>(from)];
    const std::int32_t stored = to + 1;
    if (n[0] == stored || n[1] == stored) return false;
    if (n[0] == 0) {
      n[0] = stored;
      return true;
    }
    if (n[1] == 0) {
      n[1] = stored;
      return true;
    }
    return more_.Insert((static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) |
                        static_cast<std::uint32_t>(to));
  }

 private:
  // By position: up to two positions led to, each plus one (0 = none).
  std::vector<std::array<std::int32_t, 2>> next_;
  tally_internal::FlatHashSet<std::uint64_t, tally_internal::Mix64> more_;
};

bool FullTurnInDegrees(const EngineElement& e) {
  const double degrees = std::fabs(e.SweepAngle()) * 180.0 / engine::kPi;
  return degrees > 359.9 && RoundTo(degrees, 1) == 360.0;
}

// True when the closed loop (elements in trace order, each oriented along the trace) turns
// round more than once: the arcs' sweeps and the turns at the joints add up to about ±360° for
// an outline; a chain of arcs that goes twice round one circle adds up to 720° and encloses
// nothing a plate could be.
bool WindsMoreThanOnce(const std::vector<EngineElement>& loop) {
  double turning = 0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const EngineElement& e = loop[i];
    if (e.Kind() == engine::kKindArc) turning += e.SweepAngle();
    const Vec2 out = e.Tangent(1.0);
    const Vec2 in = loop[(i + 1) % loop.size()].Tangent(0.0);
    turning += std::atan2(out.x * in.y - out.y * in.x, out.x * in.x + out.y * in.y);
  }
  return std::fabs(turning) > 3 * engine::kPi;
}

}  // namespace

LoopTraceOutcome TracePlateLoops(const engine::EngineDocument& doc,
                                 const std::vector<std::int32_t>& unique_ids,
                                 const LoopElementIndex& index, double tolerance,
                                 TallyProgress* progress, std::vector<PlateRecord>& table) {
  // Everything below is kept by position in the list (the index's positions), so a run needs
  // room for the elements it takes in, however many ids the drawing has handed out.
  const std::size_t k = unique_ids.size();
  std::vector<char> used(k, 0);       // never starts a trace
  std::vector<char> in_record(k, 0);  // went into a record
  FollowedTransitions transitions(k);
  std::vector<std::int32_t> traced_pos;  // the positions of a trace's elements after the start

  // Every record starts at its own element (k records at most); a loop has several.
  table.reserve(table.size() + k / 2 + 1);
  int last_percent = -1;
  for (std::size_t m = 0; m < k; ++m) {
    if (progress) {
      const int p = static_cast<int>(platform::RoundHalfEven(100.0 * m / k));
      if (p != last_percent) progress->SetMessage(ProgressMessage(p));
      last_percent = p;
    }
    // The start elements are read in list order: their slots are fetched a few ahead.
    if (m + 8 < k) doc.PrefetchElement(unique_ids[m + 8]);
    const std::int32_t start_id = unique_ids[m];
    const EngineElement* start = doc.PeekElement(start_id);
    if (!start || (start->Kind() != engine::kKindLine && start->Kind() != engine::kKindArc)) {
      continue;
    }
    const int colour = index.ColourAt(m);
    if (tally_internal::IsFullCircle(*start) && !used[m]) {
      FillCircleRecord(table.emplace_back(), *start, colour, start_id);
      used[m] = 1;
      in_record[m] = 1;
      continue;
    }
    if (used[m]) continue;

    Vec2 p0 = index.EndsAt(m)[0];
    Vec2 p = index.EndsAt(m)[1];
    std::int32_t current = start_id;
    auto current_pos = static_cast<std::int32_t>(m);
    // Most loops are short: one allocation each instead of a run of doublings.
    std::vector<EngineElement> copies;
    std::vector<std::int32_t> traced;
    copies.reserve(8);
    traced.reserve(8);
    traced_pos.clear();
    bool closed = false;
    bool abandoned = false;
    for (;;) {
      // Every element of a trace has the start element's colour.
      const std::optional<NextLoopElement> next = index.FindNextLoopElement(current, colour, p);
      if (!next) break;
      if (!transitions.Insert(current_pos, next->position)) {
        abandoned = true;
        break;
      }
      if (next->kind == engine::kKindArc && FullTurnInDegrees(next->element)) break;
      copies.push_back(next->element);
      p = next->end;
      current = next->id;
      current_pos = next->position;
      used[static_cast<std::size_t>(current_pos)] = 1;
      traced.push_back(current);
      traced_pos.push_back(current_pos);
      if (std::fabs(p0.x - p.x) <= tolerance && std::fabs(p0.y - p.y) <= tolerance) {
        closed = true;
        break;
      }
    }
    if (abandoned) continue;
    used[m] = 1;
    if (!closed) continue;
    copies.push_back(*start);
    // A loop that winds more than once is no outline: its elements stay loose, as an open
    // chain's do.
    if (WindsMoreThanOnce(copies)) continue;
    traced.push_back(start_id);
    in_record[m] = 1;
    for (const std::int32_t pos : traced_pos) in_record[static_cast<std::size_t>(pos)] = 1;
    FillLoopRecord(table.emplace_back(), std::move(copies), std::move(traced), colour);
  }

  LoopTraceOutcome out;
  for (std::size_t m = 0; m < k; ++m) {
    if (index.ColourAt(m) != 0 && !in_record[m]) {
      out.loose_ids.push_back(unique_ids[m]);
    }
  }
  return out;
}

}  // namespace zelvart
