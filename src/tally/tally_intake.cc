// Kind filter, category sort and the duplicate-element check.
#include "tally/tally_intake.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/constants.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "tally/flat_hash_set.h"
#include "tally/tally_geometry.h"

namespace zelvart {
namespace {

// Rounded as the key's text would show it: -0 and 0 are one value.
double R(double v, int digits) {
  const double r = RoundTo(v, digits);
  return r == 0.0 ? 0.0 : r;
}

struct DuplicateKeyHash {
  std::size_t operator()(const DuplicateKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.kind);
    for (const double v : k.values) {
      std::uint64_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = tally_internal::Mix64{}(h ^ bits);
    }
    return static_cast<std::size_t>(h);
  }
};

// A line's key with its two ends in a fixed order: a line and its reverse give the same key.
DuplicateKey Unordered(const DuplicateKey& key, const DuplicateKey& reverse) {
  return std::lexicographical_compare(reverse.values.begin(), reverse.values.end(),
                                      key.values.begin(), key.values.end())
             ? reverse
             : key;
}

// Passes over the selection fetch the element slots this many places ahead: in a large drawing
// they are not in the cache.
constexpr std::size_t kFetchAhead = 8;

int ColourOf(const engine::EngineDocument& doc, std::int32_t id) {
  const std::optional<engine::EngineAttributes> a = doc.GetAttributes(id);
  return a ? a->Colour() : 0;
}

}  // namespace

IntakeKinds FilterKinds(const engine::EngineDocument& doc, std::vector<std::int32_t>& ids) {
  IntakeKinds kinds;
  std::vector<std::int32_t> kept;
  kept.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i + kFetchAhead < ids.size()) doc.PrefetchElement(ids[i + kFetchAhead]);
    const std::int32_t id = ids[i];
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
  // Three keys: a stable sort is three runs of the selection's order, one per key.
  std::vector<std::int8_t> keys(ids.size(), -1);
  std::size_t count[3] = {0, 0, 0};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i + kFetchAhead < ids.size()) doc.PrefetchElement(ids[i + kFetchAhead]);
    const std::optional<engine::EngineAttributes> a = doc.GetAttributes(ids[i]);
    if (!a) continue;  // dead
    const int key = CategoryKey(a->Colour(), settings);
    keys[i] = static_cast<std::int8_t>(key);
    ++count[key];
  }
  std::size_t next[3] = {0, count[0], count[0] + count[1]};
  std::vector<std::int32_t> out(count[0] + count[1] + count[2]);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (keys[i] >= 0) out[next[keys[i]]++] = ids[i];
  }
  return out;
}

DuplicateKey MakeDuplicateKey(const engine::EngineElement& e, DuplicateKey* reverse) {
  engine::Vec2 s;
  engine::Vec2 t;
  tally_internal::ElementEndpoints(e, s, t);
  return MakeDuplicateKey(e, s, t, reverse);
}

DuplicateKey MakeDuplicateKey(const engine::EngineElement& e, engine::Vec2 s, engine::Vec2 t,
                              DuplicateKey* reverse) {
  if (e.Kind() == engine::kKindLine) {
    if (reverse) *reverse = DuplicateKey{'L', {R(t.x, 1), R(t.y, 1), R(s.x, 1), R(s.y, 1), 0}};
    return DuplicateKey{'L', {R(s.x, 1), R(s.y, 1), R(t.x, 1), R(t.y, 1), 0}};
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
  return DuplicateKey{'C', {R(e.X(), 1), R(e.Y(), 1), R(e.Radius(), 1), R(a, 3), R(sweep, 3)}};
}

std::string DuplicateKeyText(const DuplicateKey& key) {
  std::string out(1, key.kind);
  const std::size_t n = key.kind == 'L' ? 4 : 5;
  for (std::size_t i = 0; i < n; ++i) out += "," + platform::FormatNumber(key.values[i]);
  return out;
}

ElementPassResult RunElementPass(const engine::EngineDocument& doc,
                                 const std::vector<std::int32_t>& sorted_ids,
                                 TallyProgress* progress) {
  ElementPassResult out;
  // A line drawn A to B is a duplicate of an earlier line from A to B or from B to A, so lines
  // are kept under their direction-free key.
  tally_internal::FlatHashSet<DuplicateKey, DuplicateKeyHash> seen(sorted_ids.size());
  out.unique_ids.reserve(sorted_ids.size());
  out.unique_ends.Reserve(sorted_ids.size());

  // In a large drawing the element slots and the key table do not stay in the cache: elements
  // are fetched a few places ahead, and each line or arc is looked up in the table a few lines
  // after its key was made (still in list order), while its table slot is fetched.
  struct Pending {
    DuplicateKey key;
    std::size_t hash;
    std::int32_t id;
    std::int32_t colour;
    EndPair ends;
  };
  constexpr std::size_t kDelay = 8;
  std::array<Pending, kDelay> pending;
  std::size_t first = 0;
  std::size_t waiting = 0;
  auto settle = [&](const Pending& p) {
    if (!seen.Insert(p.key, p.hash)) return;
    out.unique_ids.push_back(p.id);
    out.unique_ends.Add(p.ends, p.colour, true);
  };

  // Progress: the element's id against the drawing's element count.
  PercentReporter percent(progress, static_cast<std::size_t>(std::max(doc.ElementCount(), 1)));
  for (std::size_t i = 0; i < sorted_ids.size(); ++i) {
    if (i + kFetchAhead < sorted_ids.size()) doc.PrefetchElement(sorted_ids[i + kFetchAhead]);
    const std::int32_t id = sorted_ids[i];
    percent.At(static_cast<std::size_t>(std::max(id, 0)));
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
        Pending p;
        p.id = id;
        p.colour = ColourOf(doc, id);
        tally_internal::ElementEndpoints(*e, p.ends[0], p.ends[1]);
        DuplicateKey reverse;
        p.key = MakeDuplicateKey(*e, p.ends[0], p.ends[1], &reverse);
        if (reverse.kind != 0) p.key = Unordered(p.key, reverse);
        p.hash = seen.HashOf(p.key);
        seen.Prefetch(p.hash);
        if (waiting == kDelay) {
          settle(pending[first]);
          pending[first] = p;
          first = (first + 1) % kDelay;
        } else {
          pending[(first + waiting++) % kDelay] = p;
        }
        break;
      }
      default:
        break;
    }
  }
  for (std::size_t k = 0; k < waiting; ++k) settle(pending[(first + k) % kDelay]);
  return out;
}

}  // namespace zelvart
