// The cross marks of a bend line.
#include "sheets/sketch/bend_marks.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/intersect.h"
#include "host/plane_geometry.h"
#include "sheets/sketch/first_met_points.h"

namespace zelvart {
namespace {

// Lines whose directions differ by less than this share a direction class.
constexpr double kClassAngle = 1e-3;

// Geometry of one line, read once so that the pair tests need not ask the element again. The
// element pointer is borrowed from the document.
struct InnerLine {
  const engine::EngineElement* element;
  engine::Vec2 start, end;
  double length;
  double min_x, min_y, max_x, max_y;
  double angle;  // direction modulo pi
};

// Tolerance for the prefilters, growing with the coordinates because rounding errors do: near the
// origin it is 0.001, at a coordinate of 1,000,000 it is 0.011.
double Slack(const InnerLine& l) {
  const double m =
      std::max({std::fabs(l.min_x), std::fabs(l.min_y), std::fabs(l.max_x), std::fabs(l.max_y)});
  return 1e-3 + 1e-8 * m;
}

// Coarse test ahead of the exact one. A pair let through needlessly costs one more crossing test,
// but a pair refused here is lost, hence the slack of both lines.
bool BoxesMeet(const InnerLine& a, const InnerLine& b) {
  const double s = Slack(a) + Slack(b);
  return a.min_x <= b.max_x + s && b.min_x <= a.max_x + s && a.min_y <= b.max_y + s &&
         b.min_y <= a.max_y + s;
}

// Candidate pairs (lower index first) among the members of one direction class: lines whose
// spans across the class direction overlap. Any two segments that meet share a point, so their
// projections on every axis overlap.
void PairsWithinClass(const std::vector<InnerLine>& lines, const std::vector<std::int32_t>& members,
                      std::vector<std::pair<std::int32_t, std::int32_t>>& pairs) {
  // The first member's direction stands for the class. It need not fit the others exactly: a
  // poorer axis lets more pairs through but drops no pair that meets.
  const InnerLine& ref = lines[static_cast<std::size_t>(members.front())];
  const engine::Vec2 n{-std::sin(ref.angle), std::cos(ref.angle)};
  struct Span {
    double lo, hi;
    std::int32_t index;
  };
  std::vector<Span> spans;
  spans.reserve(members.size());
  for (std::int32_t m : members) {
    const InnerLine& l = lines[static_cast<std::size_t>(m)];
    const double a = l.start.x * n.x + l.start.y * n.y;
    const double b = l.end.x * n.x + l.end.y * n.y;
    const double s = Slack(l);
    spans.push_back({std::min(a, b) - s, std::max(a, b) + s, m});
  }
  // Ordered by lower bound, the spans let the inner loop stop at the first one that begins beyond
  // the current span's upper bound.
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
  for (std::size_t i = 0; i < spans.size(); ++i) {
    for (std::size_t k = i + 1; k < spans.size() && spans[k].lo <= spans[i].hi; ++k) {
      // The lower index goes first so that the caller can add the reversed pair without creating a
      // duplicate.
      const std::int32_t a = std::min(spans[i].index, spans[k].index);
      const std::int32_t b = std::max(spans[i].index, spans[k].index);
      if (BoxesMeet(lines[static_cast<std::size_t>(a)], lines[static_cast<std::size_t>(b)])) {
        pairs.push_back({a, b});
      }
    }
  }
}

}  // namespace

// Works in three steps: read the lines, collect candidate pairs by direction class, then test the
// candidates exactly in list order. Lines of one class are paired by PairsWithinClass, lines of
// different classes by their boxes alone.
std::vector<LineCrossing> FindLineCrossings(const engine::EngineDocument& doc,
                                            std::span<const std::int32_t> ids) {
  std::vector<InnerLine> lines;
  for (std::int32_t id : ids) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != engine::kKindLine) continue;
    const engine::Vec2 s = el->StartPoint();
    const engine::Vec2 e = el->EndPoint();
    double angle = std::atan2(e.y - s.y, e.x - s.x);
    // A line drawn backwards must get the same angle: -3pi/4 becomes pi/4. The second test folds
    // pi itself to 0, including a tiny negative angle that rounds to pi after the addition.
    if (angle < 0) angle += engine::kPi;
    if (angle >= engine::kPi) angle -= engine::kPi;
    lines.push_back({el, s, e, el->Length(0, 1), std::min(s.x, e.x), std::min(s.y, e.y),
                     std::max(s.x, e.x), std::max(s.y, e.y), angle});
  }
  // Direction classes: runs of lines whose directions lie close together, the run across the
  // 0/pi seam joined to the first.
  std::vector<std::int32_t> by_angle(lines.size());
  std::iota(by_angle.begin(), by_angle.end(), 0);
  std::sort(by_angle.begin(), by_angle.end(), [&](std::int32_t a, std::int32_t b) {
    return lines[static_cast<std::size_t>(a)].angle < lines[static_cast<std::size_t>(b)].angle;
  });
  std::vector<std::vector<std::int32_t>> classes;
  for (std::int32_t k : by_angle) {
    const double a = lines[static_cast<std::size_t>(k)].angle;
    // The comparison is with the last member, so a class is a chain: 0, 0.0008 and 0.0016 end up
    // together although the outer two differ by more than the limit.
    if (classes.empty() ||
        a - lines[static_cast<std::size_t>(classes.back().back())].angle >= kClassAngle) {
      classes.emplace_back();
    }
    classes.back().push_back(k);
  }
  // With a single class, front and back are the same vector, so the size test keeps it from being
  // joined to itself and then removed.
  if (classes.size() > 1 && lines[static_cast<std::size_t>(classes.front().front())].angle +
                                    engine::kPi -
                                    lines[static_cast<std::size_t>(classes.back().back())].angle <
                                kClassAngle) {
    classes.front().insert(classes.front().end(), classes.back().begin(), classes.back().end());
    classes.pop_back();
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (std::size_t c = 0; c < classes.size(); ++c) {
    PairsWithinClass(lines, classes[c], pairs);
    for (std::size_t d = c + 1; d < classes.size(); ++d) {
      for (std::int32_t a : classes[c]) {
        for (std::int32_t b : classes[d]) {
          if (BoxesMeet(lines[static_cast<std::size_t>(a)], lines[static_cast<std::size_t>(b)])) {
            pairs.push_back({std::min(a, b), std::max(a, b)});
          }
        }
      }
    }
  }
  // Both orders of every pair, in the order of the full double loop.
  const std::size_t unordered = pairs.size();
  // The count was taken beforehand because this loop appends to the vector it reads.
  for (std::size_t k = 0; k < unordered; ++k) pairs.push_back({pairs[k].second, pairs[k].first});
  // The order matters beyond the output: the first pair to meet at a point fixes the coordinates
  // that later pairs are compared with.
  std::sort(pairs.begin(), pairs.end());

  std::vector<LineCrossing> crossings;
  FirstMetPoints points;
  for (const auto& [i, j] : pairs) {
    const InnerLine& a = lines[static_cast<std::size_t>(i)];
    const InnerLine& b = lines[static_cast<std::size_t>(j)];
    const engine::CarrierPoints meet = engine::CarrierCrossings(*a.element, *b.element);
    if (meet.empty()) continue;
    const engine::Vec2 p = meet.points[0];
    if (!a.element->PassesThrough(p) || !b.element->PassesThrough(p)) continue;
    // A line that merely ends on another one, or shares an end with it, does not count as crossing
    // it.
    auto inside = [&p](const InnerLine& l) {
      return Distance(l.start.x, l.start.y, p.x, p.y) >= 0.01 &&
             Distance(l.end.x, l.end.y, p.x, p.y) >= 0.001;
    };
    if (!inside(a) || !inside(b)) continue;
    bool added = false;
    const std::int32_t found = points.IndexOf(p, added);
    // A new index equals the size of crossings before the push, which keeps the point table and
    // the vector in step. Nothing may skip the push once IndexOf has added a point.
    if (added) {
      crossings.push_back({p, 1, std::min(a.length, b.length), std::max(a.length, b.length)});
      continue;
    }
    LineCrossing& c = crossings[static_cast<std::size_t>(found)];
    ++c.pairs;
    for (double l : {a.length, b.length}) {
      if (c.shortest > l) c.shortest = l;
      if (l > c.longest) c.longest = l;
    }
  }
  return crossings;
}

std::vector<engine::Vec2> FindBendMarks(const engine::EngineDocument& doc,
                                        std::span<const std::int32_t> ids) {
  std::vector<engine::Vec2> marks;
  for (const LineCrossing& c : FindLineCrossings(doc, ids)) {
    // Two lines crossing give the pairs (i, j) and (j, i), so 2; three lines through one point
    // give 6. More than 2 therefore needs a third line.
    if (c.pairs > 2 && c.longest - c.shortest > 0.1) marks.push_back(c.point);
    if (marks.size() == 2) break;
  }
  return marks;
}

}  // namespace zelvart
