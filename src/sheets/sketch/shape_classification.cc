// Plate shape classification: one sequence of stages over a working state of one call.
//
//  1 set-up, 2 material notes, 3 line-count gate (fail: to 9), 4 base-line search,
//  5 base-aligned rectangle and side tests (only with a base line; may end as a free sketch),
//  6 text scan (bend note 2: on to 7), 7 bend marks, 8 flange widths, 9 catalogue test (may end
//  as rectangle, disc or free sketch), 10 corner codes, rotation, labels and final kind.
#include "sheets/sketch/shape_classification.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/element.h"
#include "engine/intersect.h"
#include "host/element_geometry.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "host/sorting.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/sketch/arrow_notes.h"
#include "sheets/sketch/bend_marks.h"
#include "sheets/sketch/line_junctions.h"
#include "sheets/sketch/side_notes.h"

namespace zelvart {
namespace {

using engine::Vec2;

constexpr double kPi = engine::kPi;

// Degrees of a direction or angle, one decimal: how every direction here is compared.
double Degrees1(double radians) { return RoundTo(radians * 180 / kPi, 1); }

// Takes directions already rounded by Degrees1. A difference of 180 is the same line drawn
// backwards; 360 occurs when a direction just under a full turn, such as 359.97, rounds up to 360
// and is compared with 0.
bool ParallelDegrees(double a, double b) {
  const double d = std::fabs(a - b);
  return d == 0 || d == 180 || d == 360;
}

double Direction(Vec2 from, Vec2 to) { return LineAngle(from.x, from.y, to.x, to.y); }

Vec2 Along(Vec2 from, double angle, double length) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

engine::EngineElement MakeLine(Vec2 a, Vec2 b) {
  engine::EngineElement e;
  e.Define(a.x, a.y, b.x, b.y);
  return e;
}

// Text search as the classic string test does it: an empty text contains nothing, and every
// non-empty text contains the empty text.
bool Contains(const std::string& text, const std::string& part) {
  return !text.empty() && text.find(part) != std::string::npos;
}

std::string FullWidth(std::string_view s) { return platform::ToFullWidth(s); }

// Expects text already converted to full width and compares the whole of it, so "Ａ" matches and
// "ＡＢ" does not.
bool IsSideLetter(const std::string& full_width) {
  static const std::array<std::string, 8> kLetters = {"Ａ", "Ｂ", "Ｃ", "Ｄ",
                                                      "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  return std::find(kLetters.begin(), kLetters.end(), full_width) != kLetters.end();
}

// Distance of p from the whole line through a and b; nullopt when the line has no direction.
std::optional<double> DistanceFromLine(Vec2 a, Vec2 b, Vec2 p) {
  double fx = 0, fy = 0, d = 0;
  if (PerpendicularFoot(a.x, a.y, b.x, b.y, p.x, p.y, fx, fy, d) == 0) return std::nullopt;
  return d;
}

// A corner of the base-aligned rectangle as the side tests leave it: its point, or the cut.
struct CornerRecord {
  // While false, p0 is the rectangle corner and p1 has no meaning. Once true, p0 and p1 are the
  // start and end of the outline line that cuts the corner off.
  bool cut = false;
  Vec2 p0, p1;
};

struct Side {
  Vec2 start, end;
};

// Holds the state of one classification; the stages talk to each other through its members, with
// shape_ collecting the result. base_ decides which of them are valid: the base line, the
// rectangle, its sides and the corner records are filled only when it is not negative. The
// document, plate and settings are held by reference and must outlive the object. Run is meant for
// one call per object, since inner_lines_ is appended to and not cleared.
class Classification {
 public:
  Classification(const engine::EngineDocument& doc, const PlateRecord& plate,
                 const SheetSettings& settings)
      : doc_(doc), plate_(plate), settings_(settings) {}

  // The order carries dependencies: the rectangle needs the base line, and the flange widths need
  // the bend kind and inner lines that ScanTexts collects. When the line-count gate fails, base_
  // stays -1, and CatalogueTest then returns false before the corner stage could use an unset
  // rectangle. A false from SideTests ends the run at once, with the kind already set.
  PlateShape Run() {
    MaterialNotes();
    if (PassesLineCountGate()) {
      FindBaseLine();
      if (base_ >= 0) {
        BuildRectangle();
        if (!SideTests()) return shape_;
      }
      ScanTexts();
      if (shape_.bend_kind == 2) FlangeWidths();
    }
    if (CatalogueTest()) CornersRotationAndLabels();
    return shape_;
  }

 private:
  int Layout() const { return settings_.layout_number; }
  const engine::EngineElement* Inner(std::int32_t id) const { return doc_.PeekElement(id); }

  // Stage 2: the two nearest texts below the material text.
  void MaterialNotes() {
    // Without the mark in the material text both notes stay as they were initialised.
    if (FullWidth(plate_.Material).find("Ｍ：") == std::string::npos) return;
    const Vec2 p20{plate_.MaterialTextX0, plate_.MaterialTextY0};
    const Vec2 p21{plate_.MaterialTextX2, plate_.MaterialTextY2};
    const engine::EngineElement baseline = MakeLine(p20, p21);
    const SideLine side = MakeSideLine(p20.x, p20.y, p21.x, p21.y);
    std::vector<SortItem> candidates;
    for (std::int32_t id : plate_.InnerElementIds) {
      const engine::EngineElement* el = Inner(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      if (FullWidth(el->TextString()).find("Ｍ：") != std::string::npos) continue;
      const engine::EngineElement v0 = el->Vertex(0);
      const engine::EngineElement v6 = el->Vertex(6);
      // The reach grows with the candidate's own size: if its points 0 and 6 lie 3 apart, it may
      // be up to 7.5 from the material text's line.
      const double h = 2.5 * Distance(v0.X(), v0.Y(), v6.X(), v6.Y());
      const std::string trimmed = platform::Trim(el->TextString());
      for (int k = 0; k < 3; ++k) {
        const engine::EngineElement v = el->Vertex(k);
        // Side 2 is to the right of the direction from p20 to p21, which is below for a text that
        // reads left to right.
        if (SideOfLine(side, v.X(), v.Y()) != 2) continue;
        double fx = 0, fy = 0, d = 0;
        if (PerpendicularFoot(p20.x, p20.y, p21.x, p21.y, v.X(), v.Y(), fx, fy, d) == 0) continue;
        // The foot must fall on the stretch between the two points, so a text that lies lower but
        // off to one side is passed over.
        if (!baseline.PassesThrough(Vec2{fx, fy}) || d > h) continue;
        // The three points of a text parallel to the line are equally far away and would otherwise
        // enter it three times. A different text at the same distance as an earlier candidate is
        // left out as well.
        if (FindItemByKeys(candidates, d, 0) >= 0) continue;
        if (Layout() == 5 && (trimmed == "ﾒｯｷ" || trimmed == "メッキ")) continue;
        SortItem item;
        item.Key1 = d;
        item.Text1 = trimmed;
        candidates.push_back(std::move(item));
      }
    }
    const std::vector<SortItem> sorted = SortByKeys(candidates);
    std::string* notes[2] = {&shape_.material_note1, &shape_.material_note2};
    for (std::size_t k = 0; k < 2 && k < sorted.size(); ++k) {
      std::string t = sorted[k].Text1;
      // An empty text still uses up its place: the note stays unset and the next text does not
      // move up.
      if (t.empty()) continue;
      // The character is widened before the comparison, so half-width and full-width brackets are
      // both removed. Opening and closing bracket are handled independently.
      if (FullWidth(platform::Left(t, 1)) == "（") t = platform::Mid(t, 2);
      // Counted after the opening bracket has gone, since a text that was just "（" is empty by now
      // and has no last character to look at.
      const std::size_t n = platform::Len(t);
      if (n > 0 && FullWidth(platform::Right(t, 1)) == "）") t = platform::Left(t, n - 1);
      *notes[k] = t;
    }
  }

  // Stage 3: 5 to 8 outline lines (4 to 8 on layout 7).
  bool PassesLineCountGate() const {
    int lines = 0;
    // Arcs do not count here, so an outline of five lines and three arcs passes; arcs are dealt
    // with in CatalogueTest.
    for (const engine::EngineElement& e : plate_.Elements.Items()) {
      lines += e.Kind() == engine::kKindLine ? 1 : 0;
    }
    return lines >= (Layout() == 7 ? 4 : 5) && lines <= 8;
  }

  // Stage 4: the longest outline line with exactly one parallel and two perpendicular partners.
  void FindBaseLine() {
    const std::vector<engine::EngineElement>& items = plate_.Elements.Items();
    // Filled for arcs too, so that an index means the same in degrees and items. The loops below
    // skip whatever is not a line.
    std::vector<double> degrees(items.size());
    for (std::size_t j = 0; j < items.size(); ++j) {
      degrees[j] = Degrees1(Direction(items[j].StartPoint(), items[j].EndPoint()));
    }
    double best = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].Kind() != engine::kKindLine) continue;
      const Vec2 s = items[i].StartPoint();
      const double a = degrees[i];
      // The perpendicular is measured between points, not taken as a + 90, so it has the same
      // range and rounding as the entries of degrees.
      const double p =
          Degrees1(Direction(s, Along(s, Direction(s, items[i].EndPoint()) + kPi / 2, 1000)));
      int parallel = 0;
      int perpendicular = 0;
      for (std::size_t j = 0; j < items.size(); ++j) {
        if (items[j].Kind() != engine::kKindLine) continue;
        parallel += ParallelDegrees(degrees[j], a) ? 1 : 0;
        perpendicular += ParallelDegrees(degrees[j], p) ? 1 : 0;
      }
      const double length = items[i].Length(0, 1);
      // The line counts itself, hence 2 for a single parallel partner. A rectangle with one corner
      // cut off has two lines each way and passes; an L-shaped outline has three each way and
      // gives no base line. The strict comparison keeps the earlier of two equally long lines.
      if (parallel == 2 && perpendicular == 2 && length > best) {
        base_ = static_cast<int>(i);
        best = length;
      }
    }
  }

  // Stage R: the rectangle around the outline lines with two sides along the base line.
  void BuildRectangle() {
    const engine::EngineElement& b = plate_.Elements.Item(base_);
    base_start_ = b.StartPoint();
    base_end_ = b.EndPoint();
    base_line_ = MakeLine(base_start_, base_end_);
    // The rectangle is built in the base line's own frame: "top" is to the left of its direction
    // and "right" is forward along it, whatever the orientation on the sheet.
    const double theta = Direction(base_start_, base_end_);
    const Vec2 c{plate_.CentroidX, plate_.CentroidY};
    const Vec2 axis1 = Along(c, theta, 1000);
    const Vec2 axis2 = Along(c, theta - kPi / 2, 1000);
    const SideLine side1 = MakeSideLine(c.x, c.y, axis1.x, axis1.y);
    const SideLine side2 = MakeSideLine(c.x, c.y, axis2.x, axis2.y);
    double top = 0, bottom = 0, right = 0, left = 0;
    for (const engine::EngineElement& e : plate_.Elements.Items()) {
      if (e.Kind() != engine::kKindLine) continue;
      // In a closed outline made of lines, a corner is the start of one line and the end of
      // another, so starts suffice for the extent across the base line and ends for the extent
      // along it.
      const Vec2 s = e.StartPoint();
      const double across = DistanceFromLine(c, axis1, s).value_or(0);
      // The reference picks which extent this point may enlarge. The extents are distances from
      // the centroid and never shrink below 0.
      double& tb = SideOfLine(side1, s.x, s.y) == 2 ? bottom : top;
      tb = std::max(tb, across);
      const Vec2 t = e.EndPoint();
      const double along = DistanceFromLine(c, axis2, t).value_or(0);
      double& lr = SideOfLine(side2, t.x, t.y) == 2 ? left : right;
      lr = std::max(lr, along);
    }
    const Vec2 p10 = Along(Along(c, theta + kPi / 2, top), theta + kPi, left);
    const Vec2 p11 = Along(p10, theta - kPi / 2, bottom + top);
    const Vec2 p12 = Along(p11, theta, left + right);
    const Vec2 p13 = Along(p12, theta + kPi / 2, bottom + top);
    corners_ = {p10, p11, p12, p13};
    // The sides run round the rectangle, each starting where the one before it ends. Other stages
    // rely on this order: side 0 gives the length along the base line and side 1 the length across
    // it.
    sides_ = {Side{p11, p12}, Side{p12, p13}, Side{p13, p10}, Side{p10, p11}};
    rectangle_ = true;
    // The length along the base line comes first, then the length across it, as in "300,120".
    shape_.size_text = platform::FormatNumber(MakeLine(p11, p12).Length(0, 1)) + "," +
                       platform::FormatNumber(MakeLine(p12, p13).Length(0, 1));
  }

  // Whether p lies on the line of a rectangle side: the angle at the side's end farther from p,
  // between p and p's foot, is 0 or 180 degrees. A side without direction holds no point.
  static bool OnSideLine(const Side& side, Vec2 p) {
    double fx = 0, fy = 0, d = 0;
    if (PerpendicularFoot(side.start.x, side.start.y, side.end.x, side.end.y, p.x, p.y, fx, fy,
                          d) == 0) {
      return false;
    }
    // The farther end serves as the vertex because p may coincide with the nearer one, which would
    // leave no angle to measure.
    const bool near_end =
        Distance(p.x, p.y, side.end.x, side.end.y) < Distance(p.x, p.y, side.start.x, side.start.y);
    const Vec2 v = near_end ? side.start : side.end;
    double angle = 0;
    int s = 0;
    VertexAngle(p.x, p.y, v.x, v.y, fx, fy, angle, s);
    // Rounding to one decimal makes this an angular tolerance of about 0.05 degrees: a point 1000
    // from the vertex may be roughly 0.87 off the line. Points on the side's extension count as
    // well.
    const double deg = Degrees1(angle);
    return deg == 0 || deg == 180;
  }

  // For a plate of another colour SideTests checks no line and finds no cut corners, so it always
  // lets the run continue.
  bool OutlineExamined() const { return plate_.Colour == settings_.outline_colour; }

  // Stage S: every outline line starts and ends on the rectangle's side lines; then the corner
  // records. False ends the classification as a free sketch.
  bool SideTests() {
    if (OutlineExamined()) {
      for (const engine::EngineElement& e : plate_.Elements.Items()) {
        if (e.Kind() != engine::kKindLine) continue;
        bool start = false, end = false;
        for (const Side& side : sides_) {
          // The two ends may be on different sides, as they are for a line that cuts a corner. An
          // end in the rectangle's interior, as in a notch, matches no side.
          start = start || OnSideLine(side, e.StartPoint());
          end = end || OnSideLine(side, e.EndPoint());
        }
        if (!start || !end) {
          shape_.kind = PlateShapeKind::kFreeSketch;
          return false;
        }
      }
    }
    // Records 1..4: corners P12, P13, P10, P11.
    records_ = {CornerRecord{false, corners_[2], {}}, CornerRecord{false, corners_[3], {}},
                CornerRecord{false, corners_[0], {}}, CornerRecord{false, corners_[1], {}}};
    if (!OutlineExamined()) return true;
    for (const engine::EngineElement& e : plate_.Elements.Items()) {
      if (e.Kind() != engine::kKindLine) continue;
      const Vec2 p0 = e.StartPoint();
      const Vec2 p1 = e.EndPoint();
      int start_side = 0, end_side = 0;
      for (int s = 0; s < 4; ++s) {
        const Side& side = sides_[static_cast<std::size_t>(s)];
        // Points within 0.01 of a corner are excluded, so an outline line that runs fully from
        // corner to corner gets no side number and cannot be taken for a cut.
        auto inside = [&side](Vec2 p) {
          return OnSideLine(side, p) && Distance(p.x, p.y, side.start.x, side.start.y) > 0.01 &&
                 Distance(p.x, p.y, side.end.x, side.end.y) > 0.01;
        };
        // The numbers 5 to 8 stand for bottom, right, top and left; 0 means that the end is in no
        // side's interior.
        if (inside(p0)) start_side = s + 5;
        if (inside(p1)) end_side = s + 5;
      }
      const int lo = std::min(start_side, end_side);
      const int hi = std::max(start_side, end_side);
      int record = -1;
      // Using the lower and higher number makes the drawing direction irrelevant. A line between
      // bottom and right gives 5 and 6 and replaces record 0, the corner P12; one between bottom
      // and left gives 5 and 8 and replaces record 3, the corner P11.
      if (lo == 5 && hi == 6) record = 0;
      if (lo == 6 && hi == 7) record = 1;
      if (lo == 7 && hi == 8) record = 2;
      if (lo == 5 && hi == 8) record = 3;
      if (record >= 0) records_[static_cast<std::size_t>(record)] = {true, p0, p1};
    }
    return true;
  }

  // Stage 6: bend and sketch marks, and the inner lines.
  void ScanTexts() {
    shape_.bend_kind = 0;
    for (std::int32_t id : plate_.InnerElementIds) {
      const engine::EngineElement* el = Inner(id);
      if (el == nullptr) continue;
      if (el->Kind() == engine::kKindText) {
        const std::string full = FullWidth(el->TextString());
        // A later bend text overwrites the kind set by an earlier one, so the last in list order
        // decides. The sketch word is looked for just in texts without the bend character.
        if (el->TextString().find("曲") != std::string::npos) {
          shape_.bend_kind = full.find("９０°") != std::string::npos ? 2 : 1;
        } else if (full.find("スケッチ") != std::string::npos) {
          shape_.sketch_marked = true;
        }
      } else if (el->Kind() == engine::kKindLine) {
        inner_lines_.push_back(id);
      }
    }
  }

  // Stages 7 and 8: the bend line from its two cross marks, and the widths on its two sides.
  void FlangeWidths() {
    const std::vector<Vec2> marks = FindBendMarks(doc_, inner_lines_);
    // Without two marks there is no bend line to measure from.
    if (marks.size() < 2) return;
    Vec2 p20 = marks[0];
    Vec2 p21 = marks[1];
    const engine::EngineElement bend = MakeLine(p20, p21);
    // Holds when the bend line is parallel to neither direction of the rectangle. The points are
    // then moved along the bend line: p20 to the first side it really crosses, p21 to 10 units
    // from there towards the middle of the marks.
    if (rectangle_ && !engine::CarrierCrossings(SideElement(0), bend).empty() &&
        !engine::CarrierCrossings(SideElement(1), bend).empty()) {
      for (int s = 0; s < 4; ++s) {
        const engine::CarrierPoints q = engine::CarrierCrossings(SideElement(s), bend);
        if (q.empty() || !SideElement(s).PassesThrough(q.points[0])) continue;
        const Vec2 m{(p20.x + p21.x) / 2, (p20.y + p21.y) / 2};
        p20 = q.points[0];
        p21 = Along(p20, Direction(p20, m), 10);
        break;
      }
    }
    double leg1 = 0, leg2 = 0, base = 0;
    const engine::EngineElement line = MakeLine(p20, p21);
    // No crossing means that the bend runs parallel to the base line, so the rectangle's height is
    // split in two: with height 120 and the bend 30 above the bottom side, the legs are 30 and 90.
    if (rectangle_ && engine::CarrierCrossings(base_line_, line).empty()) {
      const Side& bottom = sides_[0];
      leg1 = DistanceFromLine(bottom.start, bottom.end, p20).value_or(0);
      leg2 = SideElement(1).Length(0, 1) - leg1;
      base = PickSideDimension(plate_, line, leg1, leg2);
    } else {
      // Without a base line the bend line is measured as one that crosses it.
      const SideLine bend_side = MakeSideLine(p20.x, p20.y, p21.x, p21.y);
      for (const engine::EngineElement& e : plate_.Elements.Items()) {
        if (e.Kind() != engine::kKindLine) continue;
        for (const Vec2 p : {e.StartPoint(), e.EndPoint()}) {
          const double d = DistanceFromLine(p20, p21, p).value_or(0);
          // Each side of the bend line keeps the distance of its farthest outline point, which is
          // the leg's width there.
          double& w = SideOfLine(bend_side, p.x, p.y) == 1 ? leg1 : leg2;
          w = std::max(w, d);
        }
      }
      base = leg1 > leg2 ? leg1 : leg2;
    }
    // Two thirds of the thickness is added to each value before rounding: thickness 9 adds 6, so
    // legs of 30 and 90 become 36 and 96. The base gets the same addition and thus stays
    // comparable with the legs.
    const double allowance = 2 * plate_.Thickness / 3;
    shape_.leg_length1 = RoundTo(leg1 + allowance, 0);
    shape_.leg_length2 = RoundTo(leg2 + allowance, 0);
    shape_.base_length = RoundTo(base + allowance, 0);
  }

  engine::EngineElement SideElement(int s) const {
    const Side& side = sides_[static_cast<std::size_t>(s)];
    return MakeLine(side.start, side.end);
  }

  // Stage C: plain rectangles, discs and free sketches; the counts along and across the base
  // line and the slotted-hole flag. True when the corner stage goes on.
  bool CatalogueTest() {
    const std::vector<engine::EngineElement>& items = plate_.Elements.Items();
    const auto all_lines = [&items] {
      return std::all_of(items.begin(), items.end(), [](const engine::EngineElement& e) {
        return e.Kind() == engine::kKindLine;
      });
    };
    if (items.size() == 4 && all_lines()) {
      const double l0 = items[0].Length(0, 1);
      const double l1 = items[1].Length(0, 1);
      double corner = 0;
      int side = 0;
      // Measures the angle at the end of the first line, towards the end of the second. This
      // relies on the second line starting where the first one ends.
      VertexAngle(items[0].StartX(), items[0].StartY(), items[0].EndX(), items[0].EndY(),
                  items[1].EndX(), items[1].EndY(), corner, side);
      // A right angle at one corner also occurs in a trapezoid, so the area must agree too: sides
      // of 100 and 50 need an area within 0.1 of 5000.
      if (std::fabs(plate_.Area - l1 * l0) < 0.1 && Degrees1(corner) == 90.0) {
        for (std::int32_t id : plate_.InnerElementIds) {
          const engine::EngineElement* el = Inner(id);
          if (el == nullptr || el->Kind() != engine::kKindText) continue;
          if (FullWidth(el->TextString()).find("スケッチ") == std::string::npos) continue;
          // Set here as well because a plate of four lines passes the line-count gate only on
          // layout 7; on other layouts ScanTexts has not run. The size text puts the longer side
          // first.
          shape_.sketch_marked = true;
          shape_.size_text = platform::FormatNumber(std::max(l0, l1)) + "," +
                             platform::FormatNumber(std::min(l0, l1));
          break;
        }
        shape_.kind = PlateShapeKind::kRectangle;
        // Layout 7 goes on, so that a rectangle can also receive corner codes, rotation and
        // labels.
        if (Layout() != 7) return false;
      }
    } else if (items.size() != 4) {
      if (items.size() > 8) {
        shape_.kind = PlateShapeKind::kFreeSketch;
        return false;
      }
      // Must come before the arc loop below, which would make a full circle a free sketch. The
      // absolute value admits both sweep directions.
      if (items.size() == 1 && items[0].Kind() == engine::kKindArc &&
          std::fabs(RoundTo(items[0].SweepAngle() * 180 / kPi, 3)) == 360) {
        shape_.kind = PlateShapeKind::kDisc;
        return false;
      }
    }
    for (const engine::EngineElement& e : items) {
      if (e.Kind() == engine::kKindArc) {
        shape_.kind = PlateShapeKind::kFreeSketch;
        return false;
      }
    }
    // A plate without a base line (none found, or never searched past the line-count gate)
    // has no lines along or across it.
    if (base_ < 0) return false;
    const Vec2 s0 = base_start_;
    const Vec2 up = Along(s0, Direction(base_start_, base_end_) + kPi / 2, 1000);
    const double perpendicular_degrees = Degrees1(Direction(s0, up));
    const double base_degrees = Degrees1(Direction(base_start_, base_end_));
    int parallel = 0;
    int perpendicular = 0;
    for (const engine::EngineElement& e : items) {
      if (e.Kind() != engine::kKindLine) continue;
      const double d = Degrees1(Direction(e.StartPoint(), e.EndPoint()));
      parallel += ParallelDegrees(base_degrees, d) ? 1 : 0;
      perpendicular += ParallelDegrees(perpendicular_degrees, d) ? 1 : 0;
    }
    // A false result here leaves the kind as it stands, which on layout 7 may already be a
    // rectangle.
    return !SlottedHole() && parallel == 2 && perpendicular == 2;
  }

  // An element counts when it holds one of the hole keywords and also one of the two slot words.
  // The slot words do not depend on which keyword matched, so the first matching keyword settles
  // the element and the inner loop stops.
  bool SlottedHole() const {
    for (std::int32_t id : plate_.InnerElementIds) {
      const engine::EngineElement* el = Inner(id);
      if (el == nullptr) continue;
      if (el->Kind() != engine::kKindText && el->Kind() != engine::kKindDimension) continue;
      const std::string full = FullWidth(platform::Trim(el->TextString()));
      for (const std::string& keyword : settings_.hole_keywords) {
        if (!Contains(full, FullWidth(keyword))) continue;
        if (el->TextString().find("長孔") != std::string::npos ||
            FullWidth(el->TextString()).find("ルーズ孔") != std::string::npos) {
          return true;
        }
        break;
      }
    }
    return false;
  }

  // Stage 10: corner codes, the rotation from "天", the side labels, the final kind.
  void CornersRotationAndLabels() {
    const Side& bottom = sides_[0];
    const Side& left = sides_[3];
    for (std::size_t k = 0; k < 4; ++k) {
      shape_.corner_codes[k] = "90:0";
      const CornerRecord& r = records_[k];
      if (!r.cut) continue;
      // Gives the difference between the two cut ends' distances from a side. For a rectangle 300
      // wide with a cut from (280, 0) to (300, 15), measured from the bottom-left corner, the left
      // side gives 20 and the bottom side 15, so the code is "20,15".
      auto spread = [&r](const Side& side) {
        return std::fabs(DistanceFromLine(side.start, side.end, r.p0).value_or(0) -
                         DistanceFromLine(side.start, side.end, r.p1).value_or(0));
      };
      shape_.corner_codes[k] = platform::FormatNumber(RoundTo(spread(left), 0)) + "," +
                               platform::FormatNumber(RoundTo(spread(bottom), 0));
    }
    struct Label {
      std::string text;
      Vec2 point;
      // True for a text that is one side letter. Such labels get the wider distance window when
      // they are matched to arrows.
      bool letter;
    };
    std::vector<Label> labels;
    // Searched for at most once, when the first text of more than one character needs it.
    std::optional<std::vector<ArrowNote>> arrow_notes;
    for (std::int32_t id : plate_.InnerElementIds) {
      const engine::EngineElement* el = Inner(id);
      if (el == nullptr || el->Kind() != engine::kKindText) continue;
      const std::string& text = el->TextString();
      const engine::EngineElement middle = el->Vertex(4);
      const Vec2 at{middle.X(), middle.Y()};
      // Compared untrimmed and handled before the label tests, so the mark never becomes a label.
      // With several marks the last one sets the rotation.
      if (text == "天") {
        Rotation(*el);
        continue;
      }
      const std::string full = FullWidth(platform::Trim(text));
      // A single character is a label if it is a side letter and is dropped otherwise; it never
      // reaches the arrow and keyword tests.
      if (platform::Len(platform::Trim(text)) == 1) {
        if (IsSideLetter(full)) labels.push_back({text, at, true});
        continue;
      }
      if (!arrow_notes) arrow_notes = FindArrowNotes(doc_, plate_);
      bool label = std::any_of(arrow_notes->begin(), arrow_notes->end(),
                               [id](const ArrowNote& n) { return n.note_id == id; });
      for (std::size_t k = 0; !label && k < settings_.bevel_keywords.size(); ++k) {
        const std::string entry = FullWidth(platform::Trim(settings_.bevel_keywords[k]));
        // A keyword that is itself a side letter must equal the whole text, since a search for "Ａ"
        // inside the text would also hit "ＡＢＣ".
        label = IsSideLetter(entry) ? full == entry
                                    : Contains(full, FullWidth(settings_.bevel_keywords[k]));
      }
      if (label) labels.push_back({full, at, false});
    }
    const double base_angle = Direction(base_start_, base_end_);
    const double width = SideElement(0).Length(0, 1);
    const double height = SideElement(1).Length(0, 1);
    for (const LineJunction& j : FindLineJunctions(doc_, plate_.InnerElementIds)) {
      const std::optional<ArrowPair> pair = PairAtJunction(j);
      if (!pair || !(PairAngle(j, *pair) < 45)) continue;
      // The two ends of a two-line junction come in list order, so the longer one has to be picked
      // out here.
      const JunctionEnd& shaft =
          pair->first.length > pair->second.length ? pair->first : pair->second;
      // The stored direction leads from the head back along the shaft; half a turn more gives the
      // way the arrow points. 270 becomes 450 and then 90.
      double arrow = shaft.direction + 180;
      if (arrow >= 360) arrow -= 360;
      const Vec2 v = j.point;
      const Vec2 tip_end = Along(v, arrow * kPi / 180, 100);
      double direction = 0;
      // No crossing means that arrow and base line are parallel, so the direction codes only have
      // to tell same from opposite.
      if (engine::CarrierCrossings(base_line_, MakeLine(v, tip_end)).empty()) {
        direction = DirectionCode(base_start_.x, base_start_.y, base_end_.x, base_end_.y) ==
                            DirectionCode(v.x, v.y, tip_end.x, tip_end.y)
                        ? 0
                        : 180;
      } else {
        // Measured from the base line and kept from going negative: an arrow at 30 with a base
        // line at 90 gives -60 and then 300.
        double d = arrow - base_angle * 180 / kPi;
        if (d < 0) d += 360;
        direction = RoundTo(d, 3);
      }
      const engine::EngineElement* shaft_line = Inner(shaft.id);
      if (shaft_line == nullptr) continue;
      const Vec2 s = shaft_line->StartPoint();
      const Vec2 e = shaft_line->EndPoint();
      // Position of the arrow head as a share of the rectangle: 75 from the right side of a width
      // of 300 gives 0.25. A rectangle without extent gives the middle, which avoids a division by
      // zero.
      auto ratio = [&v](const Side& side, double length) {
        if (length == 0) return 0.5;
        return RoundTo(DistanceFromLine(side.start, side.end, v).value_or(0) / length, 3);
      };
      double best = 999999999;
      for (const Label& label : labels) {
        double fx = 0, fy = 0, d = 0;
        if (PerpendicularFoot(s.x, s.y, e.x, e.y, label.point.x, label.point.y, fx, fy, d) == 0) {
          continue;
        }
        // The label must lie beside the shaft itself, at most 10 away, and not beyond either end
        // of it.
        if (d > 10 || !shaft_line->PassesThrough(Vec2{fx, fy})) continue;
        const double window = label.letter ? 10 : 1;
        // One arrow can add several labels, and a nearer one does not remove those added before.
        // Words at distances 6, 3, 3.5 and 5 in list order add the first three; the 5 is dropped
        // because it is 1.5 from the last accepted distance.
        if (!(d < best || std::fabs(d - best) < window)) continue;
        best = d;
        shape_.labels.push_back(
            {label.text, ratio(sides_[1], width), ratio(sides_[0], height), direction});
      }
    }
    if (Layout() != 7) {
      shape_.kind = PlateShapeKind::kCatalogue;
    } else if (shape_.kind != PlateShapeKind::kRectangle && plate_.ElementCount() != 4) {
      shape_.kind = PlateShapeKind::kCatalogue;
    }
  }

  // The rotation that a "天" mark gives: the angle from the base line to the mark's upward edge.
  void Rotation(const engine::EngineElement& mark) {
    const engine::EngineElement v0 = mark.Vertex(0);
    const engine::EngineElement v6 = mark.Vertex(6);
    const Vec2 a{v0.X(), v0.Y()};
    const Vec2 b{v6.X(), v6.Y()};
    const engine::CarrierPoints meet = engine::CarrierCrossings(base_line_, MakeLine(a, b));
    // Without a crossing there is no vertex for an angle, so a parallel mark is either upright at
    // 0 or upside down at 180.
    if (meet.empty()) {
      shape_.rotation_angle = DirectionCode(base_start_.x, base_start_.y, base_end_.x,
                                            base_end_.y) == DirectionCode(a.x, a.y, b.x, b.y)
                                  ? 0
                                  : 180;
      return;
    }
    const Vec2 i = meet.points[0];
    // Both directions are moved to the crossing point, so that the angle does not depend on where
    // along its edge the mark meets the base line.
    const Vec2 u = Along(i, Direction(base_start_, base_end_), 1000);
    const Vec2 w = Along(i, Direction(a, b), 1000);
    double g = 0;
    int side = 0;
    VertexAngle(u.x, u.y, i.x, i.y, w.x, w.y, g, side);
    // The side tells which way the mark is turned, and side 1 makes the angle negative: 0.5 pi is
    // stored as -90 there and as 90 otherwise.
    shape_.rotation_angle = RoundTo((side == 1 ? -g : g) * 180 / kPi, 3);
  }

  const engine::EngineDocument& doc_;
  const PlateRecord& plate_;
  const SheetSettings& settings_;
  PlateShape shape_;
  // Index into the plate's outline elements, or -1 when no base line was found.
  int base_ = -1;
  Vec2 base_start_, base_end_;
  engine::EngineElement base_line_;
  bool rectangle_ = false;
  std::array<Vec2, 4> corners_{};  // P10 top-left, P11 bottom-left, P12 bottom-right, P13
  std::array<Side, 4> sides_{};    // bottom, right, top, left
  // Ordered P12, P13, P10, P11, which differs from corners_; the corner codes in the result follow
  // this order.
  std::array<CornerRecord, 4> records_{};
  std::vector<std::int32_t> inner_lines_;
};

}  // namespace

// Builds a new working state for the call, so nothing carries over from one plate to the next.
PlateShape ClassifyPlateShape(const engine::EngineDocument& doc, const PlateRecord& plate,
                              const SheetSettings& settings) {
  return Classification(doc, plate, settings).Run();
}

}  // namespace zelvart
