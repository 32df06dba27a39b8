// Kind filter, category sort and the duplicate-element check.
#include "tally/tally_intake.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/constants.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

std::string R(double v, int digits) { return platform::FormatNumber(RoundTo(v, digits)); }

int ColourOf(const engine::EngineDocument& doc, std::int32_t id) {
  const std::optional<engine::EngineAttributes> a = doc.GetAttributes(id);
  return a ? a->Colour() : 0;
}

}  // namespace

IntakeKinds FilterKinds(const engine::EngineDocument& doc, std::vector<std::int32_t>& ids) {
  IntakeKinds kinds;
  std::vector<std::int32_t> kept;
  kept.reserve(ids.size());
  for (const std::int32_t id : ids) {
    const engine::EngineElement* e = doc.PeekElement(id);
    const int kind = e ? e->Kind() : engine::kKindEmpty;
    if (kind == engine::kKindSpline) {
      kinds.free_curve = true;
      continue;
    }
    if (kind == engine::kKindEllipse) {
      kinds.ellipse = true;
      continue;
    }
    if (kind == engine::kKindDimension && e->SubKind() != 2) kinds.dimension = true;
    kept.push_back(id);
  }
  ids = std::move(kept);
  return kinds;
}

int CategoryKey(int colour, const TallySettings& s) {
  if (colour == s.outline_colour) return 0;
  for (const int c : {s.hole_colour, s.bolt_hole_colour, s.shot_colour, s.cutout_colour,
                      s.bevel_colour, s.plating_colour}) {
    if (c != 0 && colour == c) return 1;
  }
  return 2;
}

std::vector<std::int32_t> SortByCategory(const engine::EngineDocument& doc,
                                         const std::vector<std::int32_t>& ids,
                                         const TallySettings& settings) {
  struct Item {
    int key;
    std::int32_t id;
  };
  std::vector<Item> items;
  items.reserve(ids.size());
  for (const std::int32_t id : ids) {
    if (!doc.IsElementAlive(id)) continue;
    items.push_back(Item{CategoryKey(ColourOf(doc, id), settings), id});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.key < b.key; });
  std::vector<std::int32_t> out;
  out.reserve(items.size());
  for (const Item& i : items) out.push_back(i.id);
  return out;
}

std::string DuplicateKey(const engine::EngineElement& e, std::string& reverse) {
  reverse.clear();
  engine::Vec2 s;
  engine::Vec2 t;
  tally_internal::ElementEndpoints(e, s, t);
  if (e.Kind() == engine::kKindLine) {
    reverse = "L," + R(t.x, 1) + "," + R(t.y, 1) + "," + R(s.x, 1) + "," + R(s.y, 1);
    return "L," + R(s.x, 1) + "," + R(s.y, 1) + "," + R(t.x, 1) + "," + R(t.y, 1);
  }
  const double to_deg = 180.0 / engine::kPi;
  double a;
  double sweep;
  if (std::fabs(e.SweepAngle()) >= 2 * engine::kPi) {
    a = 0;
    sweep = 360;
  } else if (e.SweepAngle() < 0) {
    a = tally_internal::LineAngle({e.X(), e.Y()}, t) * to_deg;
    sweep = -e.SweepAngle() * to_deg;
  } else {
    a = e.StartAngle() * to_deg;
    sweep = e.SweepAngle() * to_deg;
  }
  return "C," + R(e.X(), 1) + "," + R(e.Y(), 1) + "," + R(e.Radius(), 1) + "," + R(a, 3) + "," +
         R(sweep, 3);
}

ElementPassResult RunElementPass(const engine::EngineDocument& doc,
                                 const std::vector<std::int32_t>& sorted_ids,
                                 TallyProgress* progress) {
  ElementPassResult out;
  std::unordered_set<std::string> seen;
  seen.reserve(sorted_ids.size() * 2);
  const double element_count = std::max<double>(doc.ElementCount(), 1);
  int last_percent = -1;
  for (const std::int32_t id : sorted_ids) {
    if (progress) {
      const int p = static_cast<int>(platform::RoundHalfEven(id / element_count * 100.0));
      if (p != last_percent) progress->SetMessage(ProgressMessage(p));
      last_percent = p;
    }
    const engine::EngineElement* e = doc.PeekElement(id);
    if (!e) continue;
    switch (e->Kind()) {
      case engine::kKindText:
        out.text_ids.push_back(id);
        out.work_list_b.push_back(id);
        break;
      case engine::kKindDimension:
        if (e->SubKind() == 2) out.work_list_b.push_back(id);
        break;
      case engine::kKindLine:
      case engine::kKindArc: {
        std::string reverse;
        std::string key = DuplicateKey(*e, reverse);
        if (seen.insert(key).second) out.unique_ids.push_back(id);
        if (!reverse.empty()) seen.insert(std::move(reverse));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

}  // namespace zelvart
