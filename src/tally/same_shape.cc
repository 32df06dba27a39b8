// Edge-length sequences and the same-shape test.
#include "tally/same_shape.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "tally/tally_geometry.h"

namespace zelvart {

// Turns each record's loop into a run of whole-number edge lengths once, then answers shape
// questions by comparing those runs instead of the geometry. A search for one run inside another,
// read cyclically, yields offsets that pair element 0 of the first record with an element of the
// second. The same-shape test tries these offsets in turn as reference edges for comparing holes,
// and the holes' own outlines go through the same search. The runs are not refreshed, so they hold
// only while the table stays unchanged.
ShapeComparer::ShapeComparer(const std::vector<PlateRecord>& table, int bolt_hole_colour,
                             int cutout_colour)
    : table_(table), bolt_hole_colour_(bolt_hole_colour), cutout_colour_(cutout_colour) {
  std::size_t total = 0;
  for (const PlateRecord& r : table) total += r.Elements.Items().size();
  lengths_.reserve(total);
  starts_.reserve(table.size() + 1);
  for (const PlateRecord& r : table) {
    starts_.push_back(lengths_.size());
    for (const engine::EngineElement& e : r.Elements.Items()) {
      // Tenths as integers let sequences be compared with ==: a length of 12.34 rounds to 12.3 and
      // is stored as 123. llround absorbs the floating-point error of the product.
      lengths_.push_back(std::llround(RoundTo(e.Length(), 1) * 10));
    }
  }
  // The closing entry gives the last record an end too, since Sequence reads starts_[k + 1].
  starts_.push_back(lengths_.size());
}

namespace {

constexpr std::size_t kNoFit = static_cast<std::size_t>(-1);

// The first place k, from `from` on and below b's size, where all of the sequence `a` occurs in
// the doubled sequence of `b`; kNoFit when there is none.
std::size_t NextFit(std::span<const std::int64_t> a, std::span<const std::int64_t> b,
                    std::size_t from) {
  const std::size_t m = a.size();
  const std::size_t n = b.size();
  if (m == 0 || n == 0 || m > 2 * n) return kNoFit;
  for (std::size_t k = from; k + m <= 2 * n && k < n; ++k) {
    bool fits = true;
    // The modulo wraps past b's end: a = {5, 3} in b = {3, 5} fails at k = 0 and fits at k = 1,
    // reading b[1], then b[0].
    for (std::size_t t = 0; t < m && fits; ++t) fits = a[t] == b[(k + t) % n];
    if (fits) return k;
  }
  return kNoFit;
}

}  // namespace

std::vector<std::int32_t> ShapeComparer::Offsets(std::int32_t i, std::int32_t j) const {
  std::vector<std::int32_t> out;
  const std::span<const std::int64_t> a = Sequence(i);
  const std::span<const std::int64_t> b = Sequence(j);
  // Resuming at k + 1 also finds overlapping places: four equal sides against four equal sides
  // give 0, 1, 2 and 3.
  for (std::size_t k = NextFit(a, b, 0); k != kNoFit; k = NextFit(a, b, k + 1)) {
    out.push_back(static_cast<std::int32_t>(k));
  }
  return out;
}

int ShapeComparer::MatchEdgeSequence(std::int32_t i, std::int32_t j, std::int32_t& offset) const {
  // The first of Offsets(i, j), without making the list.
  const std::size_t k = NextFit(Sequence(i), Sequence(j), 0);
  if (k == kNoFit) return 0;
  offset = static_cast<std::int32_t>(k);
  return 1;
}

bool ShapeComparer::HolesMatch(std::int32_t i, std::int32_t j, std::int32_t offset) const {
  const PlateRecord& ri = table_[static_cast<std::size_t>(i)];
  const PlateRecord& rj = table_[static_cast<std::size_t>(j)];
  engine::Vec2 a1, a2, b1, b2;
  // Item(0) and Item(offset) exist because an offset is found only when both sequences are
  // non-empty, and it stays below j's element count.
  tally_internal::ElementEndpoints(ri.Elements.Item(0), a1, a2);
  tally_internal::ElementEndpoints(rj.Elements.Item(offset), b1, b2);
  for (const std::int32_t a : ri.HoleList) {
    const PlateRecord& ha = table_[static_cast<std::size_t>(a)];
    const double da1 = Distance(ha.CentroidX, ha.CentroidY, a1.x, a1.y);
    const double da2 = Distance(ha.CentroidX, ha.CentroidY, a2.x, a2.y);
    const PlateRecord* match = nullptr;
    for (const std::int32_t b : rj.HoleList) {
      const PlateRecord& hb = table_[static_cast<std::size_t>(b)];
      std::int32_t unused = 0;
      // The element counts are compared separately because a sequence match alone also accepts a
      // shorter run inside a longer one.
      if (MatchEdgeSequence(a, b, unused) == 1 &&
          std::fabs(da1 - Distance(hb.CentroidX, hb.CentroidY, b1.x, b1.y)) < 0.1 &&
          std::fabs(da2 - Distance(hb.CentroidX, hb.CentroidY, b2.x, b2.y)) < 0.1 &&
          ha.ElementCount() == hb.ElementCount() && std::fabs(ha.Area - hb.Area) < 0.1) {
        match = &hb;
        break;
      }
    }
    if (!match) return false;
    // Only the first matching hole counts; a bolt hole or cut-out needs one of its own colour.
    for (const int c : {bolt_hole_colour_, cutout_colour_}) {
      if (c != 0 && (ha.Colour == c || match->Colour == c) && ha.Colour != match->Colour) {
        return false;
      }
    }
  }
  return true;
}

int ShapeComparer::IsSameShape(std::int32_t i, std::int32_t j) const {
  const std::vector<std::int32_t> offsets = Offsets(i, j);
  if (offsets.empty()) return 0;
  const PlateRecord& ri = table_[static_cast<std::size_t>(i)];
  const PlateRecord& rj = table_[static_cast<std::size_t>(j)];
  if (ri.HoleList.empty() && rj.HoleList.empty()) return 1;
  // HolesMatch walks only i's holes, so surplus holes of j would go unnoticed without this check.
  if (ri.HoleList.size() != rj.HoleList.size()) return 0;
  for (const std::int32_t offset : offsets) {
    if (HolesMatch(i, j, offset)) return 1;
  }
  return 0;
}

}  // namespace zelvart
