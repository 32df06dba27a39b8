// Joint-error repair of lines and arcs.
#include "tally/joint_repair.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/constants.h"
#include "engine/intersect.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "tally/point_grid.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

using engine::EngineElement;
using engine::Vec2;
using tally_internal::ElementEndpoints;
using tally_internal::IsFullCircle;
using tally_internal::LineAngle;
using tally_internal::PlaneDistance;

constexpr double kNoDistance = 9999999;

struct OpenEnd {
  std::int32_t element_id;
  std::int32_t pos;  // of the element in the list of ids
  bool is_start;
};

struct JointRecord {
  std::int32_t element_id;
  std::int32_t element_pos;
  bool element_start;
  std::int32_t partner_id;
  std::int32_t partner_pos;
  bool partner_start;
};

// The hit nearest to p (the first of equally near ones); nullopt when there is none.
std::optional<Vec2> NearestHit(const engine::CarrierPoints& hits, Vec2 p) {
  std::optional<Vec2> best;
  double best_d = kNoDistance;
  for (int k = 0; k < hits.count; ++k) {
    const Vec2 h = hits.points[static_cast<std::size_t>(k)];
    const double d = PlaneDistance(h, p);
    if (d < best_d) {
      best_d = d;
      best = h;
    }
  }
  return best;
}

// A distance rounded to the tolerance's digits; a distance that rounds above the tolerance in
// any case is left as it is (no comparison of the repair can tell the difference).
double RoundedDistance(Vec2 a, Vec2 b, const JointTolerance& tol, double slack) {
  const double raw = PlaneDistance(a, b);
  return raw > tol.value + slack ? raw : RoundTo(raw, tol.rounding_digits);
}

// The element (with ends s and t) with its end nearer to j moved onto j when that end lies
// within the tolerance, into `out`; false when neither end moves.
bool MovedToJoint(const EngineElement& e, Vec2 s, Vec2 t, Vec2 j, const JointTolerance& tol,
                  double slack, EngineElement& out) {
  const double ds = RoundedDistance(j, s, tol, slack);
  const double de = RoundedDistance(j, t, tol, slack);
  if (ds < de && ds >= 0 && ds <= tol.value) {
    s = j;
  } else if (ds > de && de >= 0 && de <= tol.value) {
    t = j;
  } else {
    return false;
  }
  if (e.Kind() == engine::kKindLine) {
    out.Define(s.x, s.y, t.x, t.y);
    return true;
  }
  const Vec2 centre{e.X(), e.Y()};
  const double start_angle = LineAngle(centre, s);
  const double sweep = RepairedArcSweep(centre, s, t, e.SweepAngle());
  return out.Define(centre.x, centre.y, e.Radius(), start_angle, sweep);
}

// The repaired geometry of the elements phase 2 has changed so far, written to the drawing once
// at the end; every repair reads an element's latest geometry through it. Elements are known by
// their position in the list repaired, so it holds room for the list, not for every id the
// drawing has handed out.
class RepairedElements {
 public:
  RepairedElements(const engine::EngineDocument& doc, std::size_t count)
      : doc_(doc), slot_of_(count, -1) {
    changed_.reserve(count);
  }

  // The latest geometry of element `id` at `pos` without a copy; null for an id without live
  // element. Valid until the next Set.
  const EngineElement* Get(std::int32_t id, std::int32_t pos) const {
    const std::int32_t slot = slot_of_[static_cast<std::size_t>(pos)];
    if (slot >= 0) return &changed_[static_cast<std::size_t>(slot)].element;
    return doc_.PeekElement(id);
  }
  // The ends of the element's latest geometry: those found before the repairs while it is
  // unchanged.
  EndPair Ends(std::int32_t pos, const EngineElement& e,
               const std::vector<EndPair>& first_ends) const {
    if (slot_of_[static_cast<std::size_t>(pos)] < 0)
      return first_ends[static_cast<std::size_t>(pos)];
    EndPair ends;
    ElementEndpoints(e, ends[0], ends[1]);
    return ends;
  }
  void Set(std::int32_t id, std::int32_t pos, const EngineElement& e) {
    std::int32_t& slot = slot_of_[static_cast<std::size_t>(pos)];
    if (slot < 0) {
      slot = static_cast<std::int32_t>(changed_.size());
      changed_.push_back(Changed{id, pos, e});
    } else {
      changed_[static_cast<std::size_t>(slot)].element = e;
    }
  }
  // The ends of each changed element's new geometry into `ends` (by position).
  void UpdateEnds(ElementEnds& ends) const {
    for (const Changed& c : changed_) {
      if (slot_of_[static_cast<std::size_t>(c.pos)] < 0) continue;  // refused by the drawing
      EndPair& e = ends.ends[static_cast<std::size_t>(c.pos)];
      ElementEndpoints(c.element, e[0], e[1]);
    }
  }
  // Replaces each changed element in the drawing (same id, its attributes); the number written.
  // An element the drawing refuses keeps its old geometry and counts as unchanged.
  std::int32_t WriteTo(engine::EngineDocument& doc) {
    std::int32_t written = 0;
    doc.ReserveEdits(changed_.size());
    for (std::size_t k = 0; k < changed_.size(); ++k) {
      if (k + 8 < changed_.size()) doc.PrefetchElement(changed_[k + 8].id);
      const Changed& c = changed_[k];
      const std::optional<engine::EngineAttributes> attrs = doc.GetAttributes(c.id);
      if (attrs && doc.ReplaceElement(c.id, c.element, *attrs)) {
        ++written;
      } else {
        slot_of_[static_cast<std::size_t>(c.pos)] = -1;
      }
    }
    return written;
  }

 private:
  struct Changed {
    std::int32_t id;
    std::int32_t pos;
    EngineElement element;
  };
  const engine::EngineDocument& doc_;
  std::vector<std::int32_t> slot_of_;  // by position: index into changed_, -1 = unchanged
  std::vector<Changed> changed_;       // in order of first change
};

void RepairJoint(RepairedElements& elements, const std::vector<EndPair>& first_ends,
                 const JointRecord& r, const JointTolerance& tol, double slack) {
  const EngineElement* a = elements.Get(r.element_id, r.element_pos);
  const EngineElement* b = elements.Get(r.partner_id, r.partner_pos);
  if (!a || !b) return;
  EndPair ends1 = elements.Ends(r.element_pos, *a, first_ends);
  EndPair ends2 = elements.Ends(r.partner_pos, *b, first_ends);
  std::int32_t first_id = r.element_id;
  std::int32_t second_id = r.partner_id;
  std::int32_t first_pos = r.element_pos;
  std::int32_t second_pos = r.partner_pos;
  bool key1 = r.element_start;
  bool key2 = r.partner_start;
  // A line goes first.
  if (a->Kind() != engine::kKindLine && b->Kind() == engine::kKindLine) {
    std::swap(a, b);
    std::swap(ends1, ends2);
    std::swap(first_id, second_id);
    std::swap(first_pos, second_pos);
    std::swap(key1, key2);
  }
  const EngineElement& first = *a;
  const EngineElement& second = *b;
  const bool first_line = first.Kind() == engine::kKindLine;
  const bool second_line = second.Kind() == engine::kKindLine;
  if (!first_line && first.Kind() != engine::kKindArc) return;
  if (!second_line && second.Kind() != engine::kKindArc) return;
  if (IsFullCircle(first) || IsFullCircle(second)) return;

  const engine::CarrierPoints hits = engine::CarrierCrossings(first, second);
  const Vec2 p1 = key1 ? ends1[0] : ends1[1];
  const Vec2 p2 = key2 ? ends2[0] : ends2[1];
  const Vec2 middle{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  Vec2 joint;
  if (first_line && second_line) {
    joint = hits.empty() ? middle : hits.points[0];
  } else if (!first_line && !second_line && hits.empty() &&
             std::fabs(first.Radius() - second.Radius()) < 0.1) {
    joint = middle;  // two arcs of one circle
  } else {
    const std::optional<Vec2> nearest = NearestHit(hits, p1);
    if (!nearest) return;  // the carriers do not meet: left as drawn
    joint = *nearest;
  }
  EngineElement new_first;
  EngineElement new_second;
  const bool first_moves = MovedToJoint(first, ends1[0], ends1[1], joint, tol, slack, new_first);
  const bool second_moves = MovedToJoint(second, ends2[0], ends2[1], joint, tol, slack, new_second);
  // first and second may point into the repaired set: no use of them after the first Set.
  if (first_moves) elements.Set(first_id, first_pos, new_first);
  if (second_moves) elements.Set(second_id, second_pos, new_second);
}

}  // namespace

double RepairedArcSweep(Vec2 centre, Vec2 new_start, Vec2 new_end, double old_sweep) {
  const double a = tally_internal::VertexAngle(new_start, centre, new_end);
  const int side = tally_internal::SideOfLine(centre, new_start, new_end);
  const double two_pi = 2 * engine::kPi;
  const bool ccw = old_sweep > 0;
  if (side == 1) return ccw ? a : -(two_pi - a);
  // A clockwise arc whose ends meet keeps its full clockwise turn instead of collapsing to 0.
  if (!ccw && a == 0.0) return -two_pi;
  return ccw ? two_pi - a : -a;
}

JointRepairStats RepairJointErrors(engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& ids,
                                   const JointTolerance& tolerance, TallyProgress* progress) {
  ElementEnds ends = ElementEnds::Of(doc, ids);
  return RepairJointErrors(doc, ids, ends, tolerance, progress);
}

JointRepairStats RepairJointErrors(engine::EngineDocument& doc,
                                   const std::vector<std::int32_t>& ids, ElementEnds& ends,
                                   const JointTolerance& tolerance, TallyProgress* progress) {
  JointRepairStats stats;
  const std::size_t count = ids.size();
  if (count == 0) return stats;
  if (ends.size() != count) ends = ElementEnds::Of(doc, ids);  // not the list's: found afresh

  // A rounded distance within the tolerance is less than tolerance + one rounding step; the
  // 0.0001 band of PlaneDistance is covered as well.
  const double slack = std::pow(10.0, -tolerance.rounding_digits);
  tally_internal::PointGrid grid(std::fmax(tolerance.value + slack, 0.0002), 2 * count);
  std::vector<OpenEnd> open_ends;
  std::vector<JointRecord> joints;
  const std::vector<EndPair>& first_ends = ends.ends;

  // The grid of a large drawing does not stay in the cache: the buckets of the ends a few
  // elements ahead are fetched while this one is matched.
  constexpr std::size_t kFetchAhead = 4;
  PercentReporter phase1(progress, count);
  for (std::size_t j = 0; j < count; ++j) {
    phase1.At(j);
    if (j + kFetchAhead < count && ends.valid[j + kFetchAhead]) {
      grid.Prefetch(first_ends[j + kFetchAhead][0]);
      grid.Prefetch(first_ends[j + kFetchAhead][1]);
    }
    if (!ends.valid[j]) continue;
    const std::int32_t id = ids[j];
    const auto pos = static_cast<std::int32_t>(j);
    const int colour = ends.colours[j] & 0xFF;
    const EndPair& e = first_ends[j];
    std::int32_t match[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
      double best = kNoDistance;
      grid.ForEachNear(e[k], [&](Vec2 p, std::int32_t index, std::int32_t end_colour) {
        if (end_colour != colour) return;
        const double raw = PlaneDistance(e[k], p);
        if (raw > tolerance.value + slack) return;  // rounds above the tolerance
        const double d = RoundTo(raw, tolerance.rounding_digits);
        if (d > tolerance.value) return;
        if (d < best || (d == best && index < match[k])) {
          best = d;
          match[k] = index;
        }
      });
    }
    for (int k = 0; k < 2; ++k) {
      if (match[k] < 0) {
        grid.Insert(e[k], static_cast<std::int32_t>(open_ends.size()), colour);
        open_ends.push_back(OpenEnd{id, pos, k == 0});
      } else {
        const OpenEnd& o = open_ends[static_cast<std::size_t>(match[k])];
        joints.push_back(JointRecord{id, pos, k == 0, o.element_id, o.pos, o.is_start});
      }
    }
  }
  stats.open_ends = static_cast<std::int32_t>(open_ends.size());
  stats.joints = static_cast<std::int32_t>(joints.size());

  PercentReporter phase2(progress, joints.size());
  RepairedElements repaired(doc, count);
  for (std::size_t k = 0; k < joints.size(); ++k) {
    phase2.At(k + 1);
    if (k + kFetchAhead < joints.size()) {
      doc.PrefetchElement(joints[k + kFetchAhead].element_id);
      doc.PrefetchElement(joints[k + kFetchAhead].partner_id);
    }
    RepairJoint(repaired, first_ends, joints[k], tolerance, slack);
  }
  stats.replaced = repaired.WriteTo(doc);
  repaired.UpdateEnds(ends);
  return stats;
}

}  // namespace zelvart
