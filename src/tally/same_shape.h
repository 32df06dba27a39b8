// The same-shape test of two plate-table records: the same cyclic sequence of edge lengths, and
// every hole of the first matched in shape, place and colour by a hole of the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tally/plate_table.h"
#include "tally/tally_settings.h"

namespace zelvart {

// Compares records of one table. Each record's edge-length sequence (every element's length
// rounded to one decimal, in loop order) is computed once, when the comparer is made; the table
// must not change while it is in use.
class ShapeComparer {
 public:
  // `bolt_hole_colour` and `cutout_colour` are 0 when their category is not in use.
  ShapeComparer(const std::vector<PlateRecord>& table, int bolt_hole_colour, int cutout_colour);

  // 1 when the sequence of record i occurs in the sequence of record j taken cyclically, with
  // `offset` set to the index of j's element that corresponds to i's element 0 (the first such
  // place); else 0 with `offset` unchanged. Element counts are not compared.
  int MatchEdgeSequence(std::int32_t i, std::int32_t j, std::int32_t& offset) const;

  // 1 when records i and j have the same shape: matching edge sequences, both without holes or
  // with as many holes, and each hole of i matched by the first hole of j of the same edge
  // sequence, element count and area (within 0.1) whose centroid lies at the same distances
  // (within 0.1) from the two ends of the reference edges; a bolt hole or cut-out must then meet
  // one of its own colour. Where the sequence of i occurs at several places in j (a plate whose
  // loop starts at another of several equal edges), every place is tried as the reference.
  int IsSameShape(std::int32_t i, std::int32_t j) const;

  std::span<const std::int64_t> Sequence(std::int32_t i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return std::span<const std::int64_t>(lengths_).subspan(starts_[k], starts_[k + 1] - starts_[k]);
  }

 private:
  // Every place (ascending, below j's element count) where i's sequence occurs in j's.
  std::vector<std::int32_t> Offsets(std::int32_t i, std::int32_t j) const;
  bool HolesMatch(std::int32_t i, std::int32_t j, std::int32_t offset) const;

  const std::vector<PlateRecord>& table_;
  int bolt_hole_colour_;
  int cutout_colour_;
  // Every record's sequence, one after the other: record i's lengths in tenths are
  // lengths_[starts_[i] .. starts_[i + 1]).
  std::vector<std::int64_t> lengths_;
  std::vector<std::size_t> starts_;
};

}  // namespace zelvart
