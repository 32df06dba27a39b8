// The walk over what a dimension shows: each part of its drawn block as drawn, in drawing
// coordinates. Extents, area marking, picking, snapping, painting and the file writers take it.
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/element.h"

namespace zelvart::engine {

// Takes the callables given as one visitor: each part goes to the one that takes its type.
template <class... F>
struct DimensionPartVisitor : F... {
  using F::operator()...;
};
template <class... F>
DimensionPartVisitor(F...) -> DimensionPartVisitor<F...>;

// Whether the walk also gives the text of a dimension that has no text among its parts
// (DimensionLabel): what is painted shows it, what is stored keeps only the dimension's text.
enum class DimensionLabelPart { kLeftOut, kGiven };

namespace dimension_parts_detail {

// Calls `visit` with `part`; false when the visitor answers false (stop the walk).
template <class V, class P>
bool Visit(V& visit, P& part) {
  if constexpr (std::is_same_v<std::invoke_result_t<V&, P&>, bool>) {
    return visit(part);
  } else {
    visit(part);
    return true;
  }
}

}  // namespace dimension_parts_detail

// Each part of the dimension `d` as drawn: the elements of its drawn block (lines, arcs, texts,
// points and the other kinds), then its filled areas (EngineDimensionSolid), then, with
// DimensionLabelPart::kGiven, the text it shows when none of its parts is a text (a walk over a
// const `d` only). `visit` takes an EngineElement and an EngineDimensionSolid (const, or mutable
// for a mutable `d`); a visitor that answers false ends the walk. True when every part was
// visited.
template <class D, class V>
requires std::same_as<std::remove_const_t<D>, EngineDimensionData>
bool ForEachDimensionPart(
    D& d, V&& visit, [[maybe_unused]] DimensionLabelPart label = DimensionLabelPart::kLeftOut) {
  bool has_text = false;
  for (auto& part : d.parts) {
    has_text = has_text || part.Kind() == kKindText;
    if (!dimension_parts_detail::Visit(visit, part)) return false;
  }
  for (auto& solid : d.solids) {
    if (!dimension_parts_detail::Visit(visit, solid)) return false;
  }
  if constexpr (std::is_const_v<D>) {
    if (label == DimensionLabelPart::kGiven && !has_text && !d.text.empty()) {
      const EngineElement shown = DimensionLabel(d);
      if (!shown.IsEmpty() && !dimension_parts_detail::Visit(visit, shown)) return false;
    }
  }
  return true;
}

}  // namespace zelvart::engine
