// The parts list (部品明細書, layout 0): one row per part group on A4-portrait pages of its own
// frame, rows by material rank, thickness and area, with each representative plate's size,
// weights, net ratio and a sketch in its last column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kPartsListTitle[] = "部品明細書";
inline constexpr char kNoPlatesMessage[] = "作図対象のｶﾞｾｯﾄが存在しません!!";
inline constexpr char kDrawingDoneMessage[] = "作図完了!!";
inline constexpr int kPartsListRowsPerPage = 54;
inline constexpr double kPartsListPageWidth = 209.9;
inline constexpr double kPartsListPageHeight = 297;

// What one parts-list run produced.
struct PartsListRun {
  bool drawn = false;  // false: no drawing, or no part groups (reported)
  std::int32_t pages = 0;
  std::string block_name;                // "Action,n"
  std::string print_area_name;           // "PArea,n,209.9,297,x,y,..."
  std::vector<std::int32_t> row_groups;  // part-group index of each row, in row order
};

// The row order of the parts list: part-group indices by the key rank × 10000 + thickness × 10
// (rank: the material's place in the collated list of distinct materials, materials compared in
// full width; groups without material after all others), then by area, then by group order.
std::vector<std::int32_t> PartsListRowOrder(const TallyResult& tally);

// Measures plate `index` over the candidate directions of its outline: writes SizeA, SizeB and
// NetPercent and returns the side-A angle in radians (between 0 and 1.5 pi); 0 and no change
// for an index out of range or an outline without lines and arcs.
double ComputePlateSizeAndAngle(TallyResult& tally, std::int32_t index);

// Colours and loops the row sketches of one run share.
struct PartsListSketchContext {
  int outline_colour = 0;  // 0 = none excluded
  int cutout_colour = 0;
  bool rotate = false;
  // Records in no part group with more than two elements and in neither colour: the loops a
  // sketch may show when the start point of their first element lies inside its plate.
  struct LooseLoop {
    std::int32_t record;
    double x, y;  // start point of its first element
  };
  std::vector<LooseLoop> loose_loops;
};
PartsListSketchContext MakeSketchContext(const TallyResult& tally, const SheetSettings& settings);

// Draws the sketch of plate `p` fitted into the 13 × 3 box centred on (cx, cy): its outline and
// holes in colour 7, its inner lines, arcs and texts and the loose loops inside it in colour 8,
// turned so that side A lies along x when the context says so. Inner ids no longer in the drawing
// are skipped; an outline without extent draws nothing.
void DrawPartsListSketch(const engine::EngineDocument& doc, const TallyResult& tally,
                         std::int32_t p, double side_a_angle, double cx, double cy, double s,
                         const PartsListSketchContext& context);

// Draws the parts list with its first page's lower-left corner at (x, y) in the active drawing,
// pages laid out by the page direction, inside the output block item and with the print area
// item; advances OutputBlockCounter and ends with "作図完了!!". No drawing: nothing happens. No
// part groups: "作図対象のｶﾞｾｯﾄが存在しません!!" and nothing else.
PartsListRun DrawPartsList(double x, double y, TallyResult& tally, const SheetSettings& settings);

}  // namespace zelvart
