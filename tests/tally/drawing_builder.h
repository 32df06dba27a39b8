// Test support for the tally: builds plates, holes, slots, texts and arcs into a drawing, in
// figure-category colours, optionally turned, mirrored and moved. No test framework needed, so
// the benchmarks' drawing generator uses it too.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/attributes.h"
#include "engine/constants.h"
#include "engine/document.h"
#include "engine/element.h"
#include "engine/text_format.h"
#include "tally/tally_settings.h"

namespace zelvart::tally_testing {

using engine::Vec2;

// Colour numbers of the test settings.
inline constexpr int kOutline = 3;
inline constexpr int kBoltHole = 5;
inline constexpr int kCutout = 6;
inline constexpr int kBevel = 4;
inline constexpr int kHoleColour = 7;
inline constexpr int kPlating = 8;
inline constexpr int kShot = 9;
inline constexpr int kMarking = 10;
inline constexpr int kTextColour = 2;

// Settings with every category in use and typical keyword lists.
inline TallySettings TestSettings() {
  TallySettings s;
  s.joint_tolerance = ParseJointTolerance("0.1");
  s.outline_colour = kOutline;
  s.bolt_hole_colour = kBoltHole;
  s.cutout_colour = kCutout;
  s.bevel_colour = kBevel;
  s.hole_colour = kHoleColour;
  s.plating_colour = kPlating;
  s.shot_colour = kShot;
  s.marking_colour = kMarking;
  s.Keywords(KeywordCategory::kMaterial) = {"SS", "SN", "SM"};
  s.Keywords(KeywordCategory::kThickness) = {"PL", "t=", "t"};
  s.Keywords(KeywordCategory::kQuantity) = {"枚", "×"};
  s.Keywords(KeywordCategory::kPartName) = {"G", "B"};
  // Spreadsheet output only: a run then ends by calling the output dispatcher, without the
  // completion box (tests of the end of the run choose "図面" themselves).
  s.output_target = "ｴｸｾﾙ";
  return s;
}

// Where a shape drawn in its own coordinates lands: mirrored in the x axis (first), turned by
// `angle_deg` about the origin, then moved by `offset`.
struct Placement {
  double angle_deg = 0;
  bool mirror = false;
  Vec2 offset;

  double Turn() const { return angle_deg * engine::kPi / 180.0; }
  Vec2 Apply(Vec2 p) const {
    if (mirror) p.y = -p.y;
    const double a = Turn();
    return {offset.x + p.x * std::cos(a) - p.y * std::sin(a),
            offset.y + p.x * std::sin(a) + p.y * std::cos(a)};
  }
  double ApplyAngle(double rad) const { return (mirror ? -rad : rad) + Turn(); }
  double ApplySweep(double rad) const { return mirror ? -rad : rad; }
};

inline double Rad(double deg) { return deg * engine::kPi / 180.0; }

class DrawingBuilder {
 public:
  explicit DrawingBuilder(engine::EngineDocument& doc) : doc_(doc) {}

  void SetPlacement(const Placement& p) { placement_ = p; }
  const Placement& placement() const { return placement_; }
  // Every id added, in order (the order a window selection would hand them over).
  const std::vector<std::int32_t>& ids() const { return ids_; }
  engine::EngineDocument& doc() { return doc_; }

  std::int32_t Line(Vec2 a, Vec2 b, int colour) {
    const Vec2 p = placement_.Apply(a);
    const Vec2 q = placement_.Apply(b);
    engine::EngineElement e;
    e.Define(p.x, p.y, q.x, q.y);
    return Add(e, colour);
  }
  // Angles in degrees; a negative sweep runs clockwise.
  std::int32_t Arc(Vec2 centre, double r, double start_deg, double sweep_deg, int colour) {
    const Vec2 c = placement_.Apply(centre);
    engine::EngineElement e;
    e.Define(c.x, c.y, r, placement_.ApplyAngle(Rad(start_deg)),
             placement_.ApplySweep(Rad(sweep_deg)));
    return Add(e, colour);
  }
  std::int32_t Circle(Vec2 centre, double r, int colour, double start_deg = 0) {
    return Arc(centre, r, start_deg, 360, colour);
  }
  std::int32_t Text(Vec2 at, std::string_view s, int colour = kTextColour, double height = 5) {
    const Vec2 p = placement_.Apply(at);
    engine::EngineTextAttributes t;
    t.SetX(p.x);
    t.SetY(p.y);
    t.SetHeight(height);
    t.SetAngle(placement_.Turn());
    t.SetFormat(engine::MakeTextFormat(0, 0, 0));
    t.SetLength(static_cast<int>(s.size()));
    engine::EngineElement e;
    e.Define(t, s, 1);
    return Add(e, colour);
  }
  std::int32_t Dimension(int sub_kind, Vec2 at, int colour = kTextColour) {
    engine::EngineDimensionData d;
    d.sub_kind = sub_kind;
    d.text = "100";
    d.text_point = placement_.Apply(at);
    d.text_height = 3;
    d.points = {placement_.Apply(at), placement_.Apply({at.x + 100, at.y})};
    engine::EngineElement e;
    e.DefineDimension(d);
    return Add(e, colour);
  }
  std::int32_t Ellipse(Vec2 centre, int colour) {
    const Vec2 c = placement_.Apply(centre);
    engine::EngineElement e;
    e.Define(c.x, c.y, 20, 10, 0, 0, 2 * engine::kPi);
    return Add(e, colour);
  }
  std::int32_t FreeCurve(Vec2 at, int colour) {
    engine::EngineSplineData d;
    d.degree = 2;
    d.control_points = {placement_.Apply(at), placement_.Apply({at.x + 10, at.y + 20}),
                        placement_.Apply({at.x + 30, at.y})};
    engine::EngineElement e;
    e.DefineSpline(d);
    return Add(e, colour);
  }
  std::int32_t Point(Vec2 at, int colour) {
    const Vec2 p = placement_.Apply(at);
    engine::EngineElement e;
    e.Define(p.x, p.y);
    return Add(e, colour);
  }
  // A closed polygon of lines, vertex i to vertex i + 1.
  std::vector<std::int32_t> Polygon(const std::vector<Vec2>& v, int colour) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < v.size(); ++i)
      out.push_back(Line(v[i], v[(i + 1) % v.size()], colour));
    return out;
  }
  // A slot: two straight sides and two half circles round the axis a-b (a.y == b.y), radius r.
  std::vector<std::int32_t> Slot(Vec2 a, Vec2 b, double r, int colour) {
    return {Line({a.x, a.y - r}, {b.x, b.y - r}, colour), Arc(b, r, -90, 180, colour),
            Line({b.x, b.y + r}, {a.x, a.y + r}, colour), Arc(a, r, 90, 180, colour)};
  }

 private:
  std::int32_t Add(const engine::EngineElement& e, int colour) {
    const std::int32_t id = doc_.AddElement(e, engine::MakeAttributes(0, colour, 1, 1, 0));
    ids_.push_back(id);
    return id;
  }

  engine::EngineDocument& doc_;
  Placement placement_;
  std::vector<std::int32_t> ids_;
};

// The standard plate: a 200 x 100 outline from (0, 0), a bolt hole of radius 11 at (50, 50), a
// slot cut-out from (130, 50) to (160, 50) of radius 10, and the texts "SS400", "PL12", "2枚"
// and "G1". Three records: outline, hole, slot.
inline constexpr double kPlateArea = 200.0 * 100.0;
inline const double kBoltHoleArea = engine::kPi * 11 * 11;
inline const double kSlotArea = 30.0 * 20.0 + engine::kPi * 10 * 10;

inline void StandardPlate(DrawingBuilder& b) {
  b.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  b.Circle({50, 50}, 11, kBoltHole);
  b.Slot({130, 50}, {160, 50}, 10, kCutout);
  b.Text({20, 80}, "SS400");
  b.Text({20, 70}, "PL12");
  b.Text({20, 60}, "2枚");
  b.Text({20, 20}, "G1");
}

}  // namespace zelvart::tally_testing
