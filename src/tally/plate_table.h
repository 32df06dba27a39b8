// The result of a tally run: the plate table (one record per closed loop or full circle) and the
// part groups of identical plates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/lists.h"

namespace zelvart {

// One closed loop of lines and arcs, or one full circle, found among the selected elements.
// Index and id lists are vectors; their text forms ("12,15,31") come from JoinIds.
struct PlateRecord {
  // Copies of the loop's lines and arcs in loop order, counter-clockwise (the summed AreaTerm is
  // positive); a full circle is one arc with start angle 0 and sweep 2 pi.
  engine::EngineElementList Elements;
  double CentroidX = 0;
  double CentroidY = 0;
  double Area = 0;                     // enclosed area, never negative
  std::int32_t ParentIndex = -1;       // a larger record holding this one's first point; -1 = none
  std::vector<std::int32_t> HoleList;  // records in a hole colour inside this one
  std::vector<std::int32_t> InnerElementIds;      // texts, stray lines ... given to this plate
  std::vector<std::int32_t> ContainedElementIds;  // elements wholly inside this plate
  int Colour = 0;                                 // colour number of the loop's elements
  std::string Material;
  std::string ThicknessLabel;  // keyword and thickness: "PL12"
  std::string ThicknessText;
  std::string QuantityLabel;  // quantity and its tail: "2枚"
  std::string PartName;
  double Thickness = 0;
  std::int32_t Quantity = 0;
  int HasBevel = 0;
  int HasHole = 0;
  int HasPlating = 0;
  int HasShot = 0;
  double SizeA = 0;  // filled by the plate-size computation, not by the run
  double SizeB = 0;
  double NetPercent = 0;
  double MinX = 0;
  double MinY = 0;
  double MaxX = 0;
  double MaxY = 0;
  std::vector<std::int32_t> ElementIds;  // drawing elements of the loop, in trace order
  double QuantityTextX0 = 0;
  double QuantityTextY0 = 0;
  double QuantityTextX2 = 0;
  double QuantityTextY2 = 0;
  double MaterialTextX0 = 0;
  double MaterialTextY0 = 0;
  double MaterialTextX2 = 0;
  double MaterialTextY2 = 0;
  std::string CutMethodCode;
  std::string Reserved;

  std::int32_t ElementCount() const { return Elements.Count(); }
  bool IsCircle() const {
    return Elements.Count() == 1 && Elements.Item(0).Kind() == engine::kKindArc;
  }
};

// The plate table and the part groups. Each run that reaches loop tracing replaces the table;
// one that reaches grouping replaces the groups. Readers stop at PlateCount / PartGroupCount.
struct TallyResult {
  std::vector<PlateRecord> PlateTable;
  // Each group: its representative plate first, then the other members in ascending order.
  std::vector<std::vector<std::int32_t>> PartGroups;

  std::int32_t PlateCount() const { return static_cast<std::int32_t>(PlateTable.size()); }
  std::int32_t PartGroupCount() const { return static_cast<std::int32_t>(PartGroups.size()); }
  // A record is a plate when it has the outline colour and no parent.
  bool IsPlate(std::int32_t index, int outline_colour) const {
    const PlateRecord& r = PlateTable[static_cast<std::size_t>(index)];
    return r.Colour == outline_colour && r.ParentIndex < 0;
  }
};

// Plain decimal numbers joined by "," without blanks: {12, 15, 31} -> "12,15,31"; {} -> "".
std::string JoinIds(const std::vector<std::int32_t>& ids);

// The text row of part group g ("12,15,31"), as the sheet files and the spreadsheet hand-off
// write it.
inline std::string PartGroupRow(const TallyResult& result, std::int32_t g) {
  return JoinIds(result.PartGroups[static_cast<std::size_t>(g)]);
}

}  // namespace zelvart
