// The parts list of layout 0.
#include "sheets/parts_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/element_geometry.h"
#include "host/fixed_decimals.h"
#include "host/globals.h"
#include "host/output_group_scope.h"
#include "host/plane_geometry.h"
#include "host/point_in_loop.h"
#include "host/rounding.h"
#include "host/sorting.h"
#include "host/text_alignment.h"
#include "platform/collation.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/end_message.h"
#include "sheets/frame/output_items.h"
#include "sheets/sheet_text.h"
#include "tally/plate_size.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Draws the parts list, one row per non-empty part group. DrawPartsList takes the row order,
// prepares one sketch context for the run, opens the output block, and starts a new framed page
// whenever the current one is full. For each row it measures the group's first plate, which writes
// the sizes into the tally, and then reads those sizes for the texts and passes the angle to the
// sketch. The sketch turns everything about the plate's centroid and then maps it into the last
// cell. The block counter is advanced once the block is closed.
constexpr double kPi = 3.14159265358979323846;

struct Column {
  const char* title;
  double width;
};
// The widths, before scaling by s, add up to 190, just over the 189.9 of the frame. The row texts
// in DrawPartsList use offsets written out from these widths, for example 50 as the middle of the
// material column (40 to 60), so a changed width needs those offsets changed too.
constexpr std::array<Column, 10> kColumns = {{{"No", 10},
                                              {"部品名", 30},
                                              {"材質", 20},
                                              {"板厚", 15},
                                              {"寸法(AxB)", 35},
                                              {"枚数", 10},
                                              {"1枚重量(kg)", 20},
                                              {"全重量(kg)", 20},
                                              {"ネット(%)", 15},
                                              {"形状", 15}}};

const PlateRecord& Rec(const TallyResult& tally, std::int32_t index) {
  return tally.PlateTable[static_cast<std::size_t>(index)];
}

// The point q turned about c by `angle` in the polar form of the shared geometry.
engine::Vec2 TurnAbout(engine::Vec2 c, engine::Vec2 q, double angle) {
  // Works on the distance and direction from c, so the distance is kept and the direction alone
  // changes: (2, 0) turned about (0, 0) by a quarter turn becomes (0, 2).
  const double d = Distance(c.x, c.y, q.x, q.y);
  const double a = LineAngle(c.x, c.y, q.x, q.y) + angle;
  return {c.x + d * std::cos(a), c.y + d * std::sin(a)};
}

// Maps a point of the turned plate into the sketch cell.
struct CellMap {
  engine::Vec2 c;       // centre of the turned outline's box
  engine::Vec2 target;  // cell centre
  double f = 1;
  engine::Vec2 operator()(engine::Vec2 q) const {
    // Scales the offset from c and keeps its direction. With c = (100, 50), target = (10, 10) and
    // f = 0.1, the point (200, 50) lands on (20, 10).
    const double d = Distance(c.x, c.y, q.x, q.y);
    const double a = LineAngle(c.x, c.y, q.x, q.y);
    return {target.x + f * d * std::cos(a), target.y + f * d * std::sin(a)};
  }
};

void DrawMappedLoop(const engine::EngineElementList& loop, const CellMap& m, int colour) {
  for (const engine::EngineElement& el : loop.Items()) {
    if (el.Kind() == engine::kKindLine) {
      const engine::Vec2 a = m({el.StartX(), el.StartY()});
      const engine::Vec2 b = m({el.EndX(), el.EndY()});
      DrawLine(a.x, a.y, b.x, b.y, 1, colour);
    } else if (el.Kind() == engine::kKindArc) {
      const engine::Vec2 c = m({el.X(), el.Y()});
      // The loop was already turned when it was copied and the scale is the same in x and y, so
      // both arc angles pass through unchanged and the radius alone is scaled.
      DrawArc(c.x, c.y, el.Radius() * m.f, el.StartAngle(), el.SweepAngle(), 1, colour);
    }
  }
}

void Text(double x, double y, std::string text, double height, int h, int v, int colour, double s) {
  DrawText(x, y, 0, text, height, 0.8, h, v, colour, s);
}

}  // namespace

std::vector<std::int32_t> PartsListRowOrder(const TallyResult& tally) {
  // Distinct materials (compared in full width), collated; a material's rank is its place.
  std::vector<std::string> materials;
  // Maps the full-width form of a material to its index in materials, so half-width and full-width
  // spellings of one name share a rank.
  std::unordered_map<std::string, std::size_t> first_of_wide;
  for (const auto& group : tally.PartGroups) {
    if (group.empty()) continue;
    const std::string& m = Rec(tally, group.front()).Material;
    if (m.empty()) continue;
    // The index stored is the place the material is about to take; emplace fails for a later
    // spelling, which leaves the first one as the text that is collated.
    if (first_of_wide.emplace(platform::ToFullWidth(m), materials.size()).second) {
      materials.push_back(m);
    }
  }
  const std::vector<std::size_t> order = platform::CollatedOrder(materials);
  std::vector<std::size_t> rank_of_material(materials.size());
  // Inverts the order: if the collated order is {2, 0, 1}, material 2 gets rank 0, material 0 rank
  // 1 and material 1 rank 2.
  for (std::size_t rank = 0; rank < order.size(); ++rank) rank_of_material[order[rank]] = rank;

  std::vector<SortItem> items;
  items.reserve(tally.PartGroups.size());
  for (std::int32_t g = 0; g < tally.PartGroupCount(); ++g) {
    const auto& group = tally.PartGroups[static_cast<std::size_t>(g)];
    if (group.empty()) continue;
    const PlateRecord& p = Rec(tally, group.front());
    // One past the last rank, so groups without a material come after the others.
    std::size_t rank = materials.size();
    if (!p.Material.empty()) {
      // The lookup finds an entry because the first loop registered each non-empty material of the
      // same group fronts.
      rank = rank_of_material[first_of_wide.at(platform::ToFullWidth(p.Material))];
    }
    SortItem item;
    // Rank 2 with thickness 12 gives 20120. Thicknesses below 1000 stay inside their material's
    // band of 10000, which keeps the materials apart.
    item.Key1 = static_cast<double>(rank) * 10000 + p.Thickness * 10;
    item.Key2 = p.Area;
    // The group index travels through the sort as text and is turned back into a number below.
    item.Text1 = std::to_string(g);
    items.push_back(std::move(item));
  }
  std::vector<std::int32_t> rows;
  rows.reserve(items.size());
  for (const SortItem& item : SortByKeys(items, 1)) rows.push_back(std::stoi(item.Text1));
  return rows;
}

double ComputePlateSizeAndAngle(TallyResult& tally, std::int32_t index) {
  // Changes the tally as well as returning the rectangle, so the sizes in the plate record are
  // current after this call. An angle of 0 can mean either that nothing was found or that side A
  // lies along x.
  const EnclosingRectangle r = ComputePlateSize(tally, index);
  return r.found ? r.SizeADirection() : 0;
}

PartsListSketchContext MakeSketchContext(const TallyResult& tally, const SheetSettings& settings) {
  PartsListSketchContext c;
  c.outline_colour = settings.use_outline_colour ? settings.outline_colour : 0;
  c.cutout_colour = settings.use_cutout_colour ? settings.cutout_colour : 0;
  c.rotate = settings.rotate_part_sketch;
  // Marks members of each group, not just the first one, so that a repeated plate is not taken for
  // a loose loop.
  std::vector<bool> member(static_cast<std::size_t>(tally.PlateCount()), false);
  for (const auto& group : tally.PartGroups) {
    for (std::int32_t i : group) {
      if (i >= 0 && i < tally.PlateCount()) member[static_cast<std::size_t>(i)] = true;
    }
  }
  for (std::int32_t k = 0; k < tally.PlateCount(); ++k) {
    const PlateRecord& r = Rec(tally, k);
    if (member[static_cast<std::size_t>(k)] || r.ElementCount() <= 2) continue;
    if (r.Colour == c.cutout_colour || r.Colour == c.outline_colour) continue;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // A loop whose first element gives no endpoints is left out, because the inside test in the
    // sketch needs that start point.
    if (ElementEndpoints(r.Elements.Item(0), x1, y1, x2, y2) != 1) continue;
    c.loose_loops.push_back({k, x1, y1});
  }
  return c;
}

void DrawPartsListSketch(const engine::EngineDocument& doc, const TallyResult& tally,
                         std::int32_t p, double side_a_angle, double cx, double cy, double s,
                         const PartsListSketchContext& context) {
  if (p < 0 || p >= tally.PlateCount()) return;
  const PlateRecord& plate = Rec(tally, p);
  double theta = side_a_angle;
  // A side has the same direction when turned by half a circle, so 1.25 pi becomes 0.25 pi and the
  // plate is turned by -0.25 pi.
  if (theta >= kPi) theta -= kPi;
  const double rot = context.rotate ? -theta : 0;
  const engine::Vec2 centroid{plate.CentroidX, plate.CentroidY};

  engine::EngineElementList copy;
  // The outline is turned before it is measured, so the scale fits the box of the plate as it will
  // be shown. Holes and inner elements use the same centre and angle, which keeps them in place
  // relative to the outline.
  RotateLoopCopy(plate.Elements, plate.ElementCount(), centroid.x, centroid.y, rot, copy, 0);
  double min_x = 9999999, min_y = 9999999, max_x = -9999999, max_y = -9999999;
  LoopExtents(min_x, min_y, max_x, max_y, copy, copy.Count());
  const double w = max_x - min_x;
  const double h = max_y - min_y;
  if (!(w > 0) && !(h > 0)) return;  // no extent: nothing to fit
  // A side without extent gets an infinite factor, so the other side decides. A 1300 × 200 plate
  // with s = 1 gives 0.01 and 0.015; the smaller is taken and the sketch becomes 13 × 2.
  const double fx = w > 0 ? 13 * s / w : INFINITY;
  const double fy = h > 0 ? 3 * s / h : INFINITY;
  CellMap m;
  m.f = fx > fy ? fy : fx;
  m.c = {(min_x + max_x) / 2, (min_y + max_y) / 2};
  m.target = {cx, cy};

  DrawMappedLoop(copy, m, 7);

  for (std::int32_t h_index : plate.HoleList) {
    if (h_index < 0 || h_index >= tally.PlateCount()) continue;
    const PlateRecord& hole = Rec(tally, h_index);
    copy.Clear();  // a reused list would keep items of the previous loop
    // The hole turns about the plate's centroid, not its own; otherwise it would shift within the
    // outline.
    RotateLoopCopy(hole.Elements, hole.ElementCount(), centroid.x, centroid.y, rot, copy, 0);
    DrawMappedLoop(copy, m, 7);
  }

  for (std::int32_t id : plate.InnerElementIds) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;  // deleted since the tally
    if (el->Kind() == engine::kKindLine) {
      // Inner elements are read straight from the drawing and are not turned yet, so each point is
      // turned first and then mapped.
      const engine::Vec2 a = m(TurnAbout(centroid, {el->StartX(), el->StartY()}, rot));
      const engine::Vec2 b = m(TurnAbout(centroid, {el->EndX(), el->EndY()}, rot));
      DrawLine(a.x, a.y, b.x, b.y, 1, 8);
    } else if (el->Kind() == engine::kKindArc) {
      const engine::Vec2 c = m(TurnAbout(centroid, {el->X(), el->Y()}, rot));
      // Unlike the copied loops, this arc still has its original start angle, so the turn is added
      // here; the sweep does not depend on it.
      DrawArc(c.x, c.y, el->Radius() * m.f, el->StartAngle() + rot, el->SweepAngle(), 1, 8);
    } else if (el->Kind() == engine::kKindText) {
      int ha = 0;
      int va = 0;
      TextAlignCode(doc, id, ha, va);
      // The alignment pair picks one of nine points of the text box, three to a row: ha = 1 and va
      // = 2 give vertex 7.
      const engine::EngineElement anchor_point = el->Vertex(ha + 3 * va);
      const engine::Vec2 anchor = m(TurnAbout(centroid, {anchor_point.X(), anchor_point.Y()}, rot));
      const engine::EngineElement v0 = el->Vertex(0);
      const engine::EngineElement v2 = el->Vertex(2);
      const double angle = (LineAngle(v0.X(), v0.Y(), v2.X(), v2.Y()) + rot) * 180 / kPi;
      // The scale s is handed to the draw call separately, so it is divided out of the stored
      // height before the sketch factor is applied.
      const double height = el->TextAttributes().Height() / s * m.f;
      const auto attrs = doc.GetAttributes(id);
      std::string text = el->TextString();
      DrawTextWithFont(anchor.x, anchor.y, angle, text, height, el->TextAttributes().Width(), ha,
                       va, 8, s, attrs ? attrs->FontIndex() : 0);
    }
  }

  for (const PartsListSketchContext::LooseLoop& loose : context.loose_loops) {
    constexpr double kSlack = 0.01;
    // A cheap box test that spares most far-off loops the point-in-loop test. Both tests use the
    // untouched plate and the untouched start point, so the turn plays no part.
    if (loose.x < plate.MinX - kSlack || loose.x > plate.MaxX + kSlack ||
        loose.y < plate.MinY - kSlack || loose.y > plate.MaxY + kSlack) {
      continue;
    }
    if (PointInLoop(1.0, plate.Elements, plate.ElementCount(), loose.x, loose.y, 1) != 1) continue;
    const PlateRecord& loop = Rec(tally, loose.record);
    copy.Clear();  // a reused list would keep items of the previous loop
    RotateLoopCopy(loop.Elements, loop.ElementCount(), centroid.x, centroid.y, rot, copy, 0);
    DrawMappedLoop(copy, m, 8);
  }
}

PartsListRun DrawPartsList(double x, double y, TallyResult& tally, const SheetSettings& settings) {
  PartsListRun run;
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  // Without a drawing the run comes back with drawn false and no message; the missing-plates case
  // below also leaves the block counter as it was.
  if (doc == nullptr) return run;
  ui::App* forms = Globals().Forms;
  if (tally.PartGroupCount() == 0) {
    if (forms) forms->MsgBox(kNoPlatesMessage, ui::Buttons::kOk, "警告");
    return run;
  }
  const double s = DrawingScale(*doc);
  const PartsListSketchContext sketch = MakeSketchContext(tally, settings);
  run.row_groups = PartsListRowOrder(tally);

  // One number is used for both the block name and the print area name, which ties the two items
  // together.
  const std::int32_t n = Globals().OutputBlockCounter;
  run.block_name = OutputBlockName(n);
  OutputGroupScope scope(*engine);
  doc->BeginGroup(run.block_name);

  std::vector<engine::Vec2> origins;
  double dx = 0;
  double dy = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
  std::int32_t k = 0;
  std::int32_t r = 0;
  const std::string& direction = settings.page_direction;
  for (std::size_t i = 0; i < run.row_groups.size(); ++i) {
    // The row number r restarts on each page while i runs on, so the printed row numbers continue
    // across pages.
    if (i % kPartsListRowsPerPage == 0) {
      r = 0;
      // The first character found decides, in the order tested. For 右 with s = 1, the third page
      // (k = 2) starts 2 × 209.9 = 419.8 to the right of the first.
      if (direction.find("上") != std::string::npos) {
        dx = 0;
        dy = k * kPartsListPageHeight * s;
      } else if (direction.find("右") != std::string::npos) {
        dx = k * kPartsListPageWidth * s;
        dy = 0;
      } else if (direction.find("下") != std::string::npos) {
        dx = 0;
        dy = -k * kPartsListPageHeight * s;
      }
      const double ox = x + dx;
      const double oy = y + dy;
      origins.push_back({ox, oy});
      left = ox + 10 * s;
      right = ox + 199.9 * s;
      bottom = oy + 12 * s;
      // The frame is 287 - 12 = 275 high, which is 55 lines of 5: one for the titles and 54 for
      // rows. A change to the rows per page has to keep this sum.
      top = oy + 287 * s;
      const double base = top + 0.5 * s;
      Text(left, base, kPartsListTitle, 4, 0, 0, 8, s);
      Text(left + 20 * s, base, "工事名:" + settings.project_name, 3, 0, 0, 8, s);
      Text(left + 60 * s, base, "明細番号:" + settings.detail_number, 3, 0, 0, 8, s);
      Text(left + 90 * s, base, "発注先:" + settings.supplier, 3, 0, 0, 8, s);
      Text(right, base, "作成:" + settings.author, 3, 2, 0, 8, s);
      Text(right - 30 * s, base, "日付:" + TrimBlanks(settings.sheet_date), 3, 2, 0, 8, s);
      DrawLine(left, bottom, right, bottom, 1, 8);
      DrawLine(right, bottom, right, top, 1, 8);
      DrawLine(right, top, left, top, 1, 8);
      DrawLine(left, top, left, bottom, 1, 8);
      // Splits the size column, which runs from 75 to 110, at its middle into A and B, starting
      // below the title line.
      DrawLine(left + 92.5 * s, top - 5 * s, left + 92.5 * s, bottom, 2, 8);
      for (int j = 0; j <= kPartsListRowsPerPage; ++j) {
        DrawLine(left, top - 5 * j * s, right, top - 5 * j * s, 1, 8);
      }
      double edge = 0;
      for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const double col_left = edge;
        edge += kColumns[c].width;
        // The last column draws no edge of its own, since the right side of the frame closes it.
        if (c + 1 < kColumns.size()) DrawLine(left + edge * s, bottom, left + edge * s, top, 1, 8);
        Text(left + (col_left + kColumns[c].width / 2) * s, top - 2.5 * s, kColumns[c].title, 3, 1,
             1, 7, s);
      }
      Text((left + right) / 2, bottom - 6 * s, "-" + std::to_string(k + 1) + "-", 3, 1, 1, 8, s);
      ++k;
    }
    const auto& group = tally.PartGroups[static_cast<std::size_t>(run.row_groups[i])];
    std::int64_t pieces = 0;
    for (std::int32_t m : group) pieces += Rec(tally, m).Quantity;
    // Safe to take the first member: PartsListRowOrder leaves out empty groups.
    const std::int32_t p = group.front();
    // Must come before the size, weight and net texts, because it writes the values they print.
    const double angle = ComputePlateSizeAndAngle(tally, p);
    const PlateRecord& plate = Rec(tally, p);
    // The middle of the row: the title line takes the first 5, so row 0 lies between 5 and 10
    // below the top and its texts sit at 7.5.
    const double ty = top - (r + 1.5) * 5 * s;
    Text(left + 9 * s, ty, std::to_string(i + 1), 3, 2, 1, 7, s);
    Text(left + 11 * s, ty, plate.PartName, 3, 0, 1, 7, s);
    Text(left + 50 * s, ty, plate.Material, 3, 1, 1, 7, s);
    Text(left + 67.5 * s, ty, plate.ThicknessLabel, 3, 1, 1, 7, s);
    Text(left + 89.5 * s, ty, platform::FormatNumber(RoundTo(plate.SizeA, 0)), 3, 2, 1, 7, s);
    Text(left + 109 * s, ty, platform::FormatNumber(RoundTo(plate.SizeB, 0)), 3, 2, 1, 7, s);
    Text(left + 119 * s, ty, std::to_string(pieces), 3, 2, 1, 7, s);
    // The weight is that of the enclosing rectangle SizeA × SizeB, not of the net area, and uses
    // the unrounded sizes although whole numbers are printed.
    const double one = plate.SizeB * plate.SizeA * plate.Thickness * kSteelDensity / 1e9;
    // Multiplies the unrounded weight, so the total can differ from the printed weight times the
    // count: 0.14 with 10 pieces prints 0.1 and 1.4.
    const double all = one * static_cast<double>(pieces);
    Text(left + 139 * s, ty, FormatFixed(RoundTo(one, 1), 1), 3, 2, 1, 7, s);
    Text(left + 159 * s, ty, FormatFixed(RoundTo(all, 1), 1), 3, 2, 1, 7, s);
    Text(left + 174 * s, ty, FormatFixed(RoundTo(plate.NetPercent, 1), 1), 3, 2, 1, 7, s);
    DrawPartsListSketch(*doc, tally, p, angle, left + 182.5 * s, ty, s, sketch);
    ++r;
  }

  run.print_area_name =
      PrintAreaName(n, std::nullopt, kPartsListPageWidth, kPartsListPageHeight, origins, 0);
  // Written before EndGroup, while the output block is still open.
  WriteOutputItem(*doc, run.print_area_name, x, y);
  doc->EndGroup(run.block_name);
  Globals().OutputBlockCounter = n + 1;
  run.pages = k;
  run.drawn = true;
  ShowSheetEndMessage(kDrawingDoneMessage, settings.end_message);
  doc->AllClearEntySign(1);
  return run;
}

}  // namespace zelvart
