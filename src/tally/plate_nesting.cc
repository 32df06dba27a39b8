// Nesting, inner elements and contained elements.
#include "tally/plate_nesting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/constants.h"
#include "host/point_in_loop.h"
#include "tally/flat_hash_set.h"
#include "tally/flat_id_map.h"
#include "tally/record_grid.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

// Passes over element lists fetch the element slots this many places ahead: in a large drawing
// they are not in the cache.
constexpr std::size_t kFetchAhead = 8;

using engine::Vec2;
using tally_internal::RecordGrid;

int ColourOf(const engine::EngineDocument& doc, std::int32_t id) {
  const std::optional<engine::EngineAttributes> a = doc.GetAttributes(id);
  return a ? a->Colour() : 0;
}

bool IsHoleColour(int colour, const TallySettings& s) {
  for (const int c : {s.bolt_hole_colour, s.cutout_colour, s.marking_colour}) {
    if (c != 0 && colour == c) return true;
  }
  return false;
}

Vec2 PointOf(const engine::EngineElement& point) { return {point.X(), point.Y()}; }

// The four axis angles LineAngle gives exactly, with their cosines and sines worked out once by
// the same library calls as below (the angles read through a volatile, so that the calls are
// made at run time like those below).
struct AxisTurn {
  double angle;
  double cos;
  double sin;
};

const std::array<AxisTurn, 4>& AxisTurns() {
  static const std::array<AxisTurn, 4> kTurns = [] {
    const volatile double angles[4] = {0.0, engine::kPi / 2, engine::kPi, 1.5 * engine::kPi};
    std::array<AxisTurn, 4> turns{};
    for (std::size_t k = 0; k < 4; ++k) {
      const double a = angles[k];
      turns[k] = {a, std::cos(a), std::sin(a)};
    }
    return turns;
  }();
  return kTurns;
}

// A point `dist` along the line from `from` towards `to`.
Vec2 Along(Vec2 from, Vec2 to, double dist) {
  const double a = tally_internal::LineAngle(from, to);
  for (const AxisTurn& t : AxisTurns()) {
    if (a == t.angle) return {from.x + dist * t.cos, from.y + dist * t.sin};
  }
  return {from.x + dist * std::cos(a), from.y + dist * std::sin(a)};
}

}  // namespace

void NestRecords(std::vector<PlateRecord>& table, const RecordLoops& loops,
                 const TallySettings& settings, std::vector<std::int32_t>& inner_candidates,
                 TallyProgress* progress) {
  const RecordGrid grid(table, [](std::int32_t) { return true; });
  // The stage changes no record's elements, so the loops stay prepared.
  auto inside = [&](std::int32_t j, Vec2 p) { return loops.Test(j, p, 1) == 1; };
  PercentReporter percent(progress, table.size());
  for (std::size_t n = 0; n < table.size(); ++n) {
    percent.At(n);
    PlateRecord& r = table[n];
    const std::int32_t i = static_cast<std::int32_t>(n);
    if (r.ElementCount() == 0) continue;
    Vec2 p, unused;
    tally_internal::ElementEndpoints(r.Elements.Item(0), p, unused);
    const bool hole = IsHoleColour(r.Colour, settings);
    const bool keeps_plate = settings.layout_number != 10 && r.Colour == settings.outline_colour;
    bool circle_listed = false;
    std::int32_t parent = -1;
    grid.ForEachContaining(p, [&](std::int32_t j) {
      PlateRecord& container = table[static_cast<std::size_t>(j)];
      if (j == i || !(container.Area > r.Area) || !inside(j, p)) return true;
      if (hole) {
        container.HoleList.push_back(i);
      } else if (r.IsCircle() && !circle_listed) {
        inner_candidates.push_back(r.ElementIds.front());
        circle_listed = true;
      }
      if (!keeps_plate) parent = std::max(parent, j);
      return true;
    });
    r.ParentIndex = parent;
  }
}

std::optional<Vec2> InnerTestPoint(const engine::EngineElement& e) {
  switch (e.Kind()) {
    case engine::kKindLine:
      return Along({e.StartX(), e.StartY()}, {e.EndX(), e.EndY()}, 0.01);
    case engine::kKindArc:
      return Vec2{e.X() + e.Radius() * std::cos(e.StartAngle()),
                  e.Y() + e.Radius() * std::sin(e.StartAngle())};
    case engine::kKindText:
      return PointOf(e.Vertex(4));
    case engine::kKindDimension:
      return PointOf(e.Vertex(10));
    default:
      return std::nullopt;
  }
}

// True for the kinds placed by their one test point, whose location is remembered.
bool OnePointKind(int kind) {
  return kind == engine::kKindText || kind == engine::kKindDimension || kind == engine::kKindPoint;
}

void AssignInnerElements(const engine::EngineDocument& doc,
                         const std::vector<std::int32_t>& inner_candidates,
                         const TallySettings& settings, std::vector<PlateRecord>& table,
                         PlateLocator& locator, TallyProgress* progress) {
  tally_internal::FlatHashSet<std::int32_t, tally_internal::Mix64> assigned(
      inner_candidates.size());
  PercentReporter percent(progress, inner_candidates.size());
  for (std::size_t k = 0; k < inner_candidates.size(); ++k) {
    if (k + kFetchAhead < inner_candidates.size()) {
      doc.PrefetchElement(inner_candidates[k + kFetchAhead]);
    }
    percent.At(k);
    const std::int32_t id = inner_candidates[k];
    const engine::EngineElement* e = doc.PeekElement(id);
    if (!e) continue;
    // The lowest-index plate holding the point, its loop counting as inside.
    std::int32_t plate = -1;
    if (OnePointKind(e->Kind())) {
      // Texts and dimensions have a test point (points have none); most were located before.
      if (e->Kind() == engine::kKindPoint) continue;
      const std::vector<PlateLocator::Hit>& hits =
          locator.LocateOnceWith(id, [&] { return *InnerTestPoint(*e); });
      if (!hits.empty()) plate = hits.front().plate;
    } else {
      const std::optional<Vec2> p = InnerTestPoint(*e);
      if (!p) continue;
      locator.ForEachCandidate(*p, [&](std::int32_t j) {
        if (locator.Classify(j, *p) == 0) return true;
        plate = j;
        return false;
      });
    }
    if (plate < 0 || !assigned.Insert(id)) continue;
    PlateRecord& r = table[static_cast<std::size_t>(plate)];
    if (e->Kind() == engine::kKindLine || e->Kind() == engine::kKindArc) {
      const int c = ColourOf(doc, id);
      if (settings.bevel_colour != 0 && c == settings.bevel_colour) {
        r.HasBevel = 1;
      } else if (settings.hole_colour != 0 && c == settings.hole_colour) {
        r.HasHole = 1;
      } else if (settings.plating_colour != 0 && c == settings.plating_colour) {
        r.HasPlating = 1;
      } else if (settings.shot_colour != 0 && c == settings.shot_colour) {
        r.HasShot = 1;
      }
    }
    r.InnerElementIds.push_back(id);
  }
}

namespace {

// The test points of a line or arc, as ContainedTestPoints lists them, without a heap list.
struct CurveTestPoints {
  std::array<Vec2, 3> points;
  std::size_t count = 0;
};

// Only the first test point of a line or arc: an arc's centre, the point 0.1 from a line's start.
CurveTestPoints FirstCurveTestPoint(const engine::EngineElement& e) {
  if (e.Kind() == engine::kKindArc) return {{Vec2{e.X(), e.Y()}, Vec2{}, Vec2{}}, 1};
  return {{Along({e.StartX(), e.StartY()}, {e.EndX(), e.EndY()}, 0.1), Vec2{}, Vec2{}}, 1};
}

// Adds the test points after the first to `c`.
void AddOtherCurveTestPoints(const engine::EngineElement& e, CurveTestPoints& c) {
  if (e.Kind() == engine::kKindArc) {
    Vec2 s, t;
    tally_internal::ElementEndpoints(e, s, t);
    c.points[1] = s;
    c.count = 2;
    // A full circle ends where it starts: one test of that point is enough.
    if (!tally_internal::IsFullCircle(e)) c.points[c.count++] = t;
    return;
  }
  c.points[1] = Along({e.EndX(), e.EndY()}, {e.StartX(), e.StartY()}, 0.1);
  c.count = 2;
}

CurveTestPoints LineOrArcTestPoints(const engine::EngineElement& e) {
  CurveTestPoints c = FirstCurveTestPoint(e);
  AddOtherCurveTestPoints(e, c);
  return c;
}

}  // namespace

std::vector<Vec2> ContainedTestPoints(const engine::EngineElement& e) {
  switch (e.Kind()) {
    case engine::kKindArc:
    case engine::kKindLine: {
      const CurveTestPoints c = LineOrArcTestPoints(e);
      return std::vector<Vec2>(c.points.begin(), c.points.begin() + c.count);
    }
    case engine::kKindText:
      return {PointOf(e.Vertex(4))};
    case engine::kKindPoint:
      return {Vec2{e.X(), e.Y()}};
    case engine::kKindDimension:
      if (e.SubKind() == 2) return {PointOf(e.Vertex(10))};
      return {};
    default:
      return {};
  }
}

void AssignContainedElements(const engine::EngineDocument& doc,
                             const std::vector<std::int32_t>& sorted_ids,
                             const TallySettings& settings, std::vector<PlateRecord>& table,
                             PlateLocator& locator, TallyProgress* progress) {
  // A plate's own outline elements have test points on its loop, so they are never contained
  // in it: that plate need not be tested for them.
  // By element id: the first plate listing it (none: not listed).
  auto own_outline = [&](const PlateRecord& r) {
    return r.Colour == settings.outline_colour && r.ParentIndex < 0;
  };
  std::size_t listed = 0;
  for (const PlateRecord& r : table) {
    if (own_outline(r)) listed += r.ElementIds.size();
  }
  tally_internal::FlatIdMap own_plate(listed);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PlateRecord& r = table[i];
    if (!own_outline(r)) continue;
    for (const std::int32_t id : r.ElementIds) {
      if (id >= 0) own_plate.Insert(id, static_cast<std::int32_t>(i));
    }
  }
  PercentReporter percent(progress, sorted_ids.size());
  for (std::size_t k = 0; k < sorted_ids.size(); ++k) {
    if (k + kFetchAhead < sorted_ids.size()) doc.PrefetchElement(sorted_ids[k + kFetchAhead]);
    percent.At(k);
    const std::int32_t id = sorted_ids[k];
    const engine::EngineElement* e = doc.PeekElement(id);
    if (!e) continue;
    // The plate of largest area (the lowest index among equals) with every point strictly
    // inside.
    std::int32_t best = -1;
    double best_area = 0;
    if (OnePointKind(e->Kind())) {
      // One test point, most often located before; a dimension of another sub-kind has none.
      if (e->Kind() == engine::kKindDimension && e->SubKind() != 2) continue;
      for (const PlateLocator::Hit& h :
           locator.LocateOnceWith(id, [&] { return ContainedTestPoints(*e).front(); })) {
        const double area = std::fabs(table[static_cast<std::size_t>(h.plate)].Area);
        if (h.where == PlateLocator::kInside && area > best_area) {
          best = h.plate;
          best_area = area;
        }
      }
    } else {
      // Lines and arcs; other kinds have no test points.
      if (e->Kind() != engine::kKindLine && e->Kind() != engine::kKindArc) continue;
      // The first test point picks the candidates; the others are worked out for the first
      // candidate that gets as far as needing them.
      CurveTestPoints c = FirstCurveTestPoint(*e);
      bool all_points = false;
      const std::int32_t skip = own_plate.Find(id);
      // A point strictly inside a loop lies in its box, so the plates whose box holds the first
      // point are the only candidates.
      locator.ForEachCandidate(c.points.front(), [&](std::int32_t j) {
        const PlateRecord& r = table[static_cast<std::size_t>(j)];
        const double area = std::fabs(r.Area);
        if (j == skip || !(area > best_area)) return true;
        if (!all_points) {
          AddOtherCurveTestPoints(*e, c);
          all_points = true;
        }
        const std::span<const Vec2> points(c.points.data(), c.count);
        for (const Vec2 p : points) {
          if (!tally_internal::InWidenedBox(r, p)) return true;
        }
        for (const Vec2 p : points) {
          if (locator.Classify(j, p) != PlateLocator::kInside) return true;
        }
        best = j;
        best_area = area;
        return true;
      });
    }
    if (best >= 0) table[static_cast<std::size_t>(best)].ContainedElementIds.push_back(id);
  }
}

}  // namespace zelvart
