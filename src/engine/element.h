// Drawing elements: the seven kinds with their fields, every Define form and the pure element
// operations (points by parameter, lengths, area terms, extents, transforms).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geom.h"
#include "engine/text_attributes.h"

namespace zelvart::engine {

class EngineDocument;
class EngineAttributes;

// Element kinds (EngineElement::Kind).
inline constexpr int kKindEmpty = 0;
inline constexpr int kKindPoint = 1;
inline constexpr int kKindLine = 2;
inline constexpr int kKindArc = 3;      // arc or full circle
inline constexpr int kKindEllipse = 4;  // ellipse or elliptic arc
inline constexpr int kKindSpline = 5;   // free curve
inline constexpr int kKindText = 6;
inline constexpr int kKindDimension = 7;

// Free curve (B-spline / NURBS) as read from a file. Knots may be empty (a clamped uniform
// vector is made); weights empty or one per control point. Fit points are kept for files only:
// a curve given by fit points alone is made the cubic through them when it is defined
// (InterpolateFitPoints with estimated end tangents).
struct EngineSplineData {
  int degree = 3;
  std::vector<Vec2> control_points;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<Vec2> fit_points;
  bool closed = false;  // the file's closed flag

  friend bool operator==(const EngineSplineData&, const EngineSplineData&) = default;
};

// Makes `s` the cubic B-spline through its fit points, as CAD programs read a curve given by
// fit points: chord-length parameters, one knot per inner fit point, and end derivatives along
// the given tangents, as long as the total chord length. A zero (or non-finite) tangent is
// estimated from the first / last points (five-point rule; the chord with two points). Repeated
// neighbouring fit points count once. Fills control_points, knots and degree 3 and drops weights;
// false (s unchanged) with fewer than two distinct points, a non-finite one, or no finite result.
bool InterpolateFitPoints(EngineSplineData& s, Vec2 start_tangent = {}, Vec2 end_tangent = {});

struct EngineDimensionData;

// One drawing element. A value type: GetElement hands out a copy, changing it leaves the drawing
// alone. Every Define returns false and leaves the element empty (kind 0) for NaN / infinite
// values, a radius or semi-axis <= 0, or a zero sweep. A sweep beyond +-2 pi is cut to a full
// turn. Parameters t: 0 at the start, 1 at the end, < 0 / > 1 on the continuation.
class EngineElement {
 public:
  EngineElement() = default;

  // ---- Define forms --------------------------------------------------------------------------
  bool Define(double x, double y);                          // point
  bool Define(double x1, double y1, double x2, double y2);  // line (zero length allowed)
  bool Define(double cx, double cy, double r, double start, double sweep);  // arc, radians
  bool Define(double cx, double cy, double a, double b, double rotation, double start,
              double sweep);  // elliptic arc (parametric)
  // Text: anchor, size, angle and format from `attrs`, the string from `text`, and the font
  // index. Height may be 0 (such texts exist in files), but not negative or non-finite.
  bool Define(const EngineTextAttributes& attrs, std::string_view text, int font);
  // Copy of a live element of a drawing; false (empty) for an id without element.
  bool Define(const EngineDocument& doc, std::int32_t id);
  bool DefineSpline(EngineSplineData data);
  // A dimension; false for a value that is not finite, or a part that is empty or a dimension.
  bool DefineDimension(EngineDimensionData data);
  void Assign(const EngineElement& other) { *this = other; }
  void Clear() { *this = EngineElement(); }

  // ---- fields --------------------------------------------------------------------------------
  int Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == kKindEmpty; }
  // Dimension sub-kind (2 = processable); 0 for other kinds.
  int SubKind() const;
  // Point position, arc / ellipse centre, text anchor, dimension text point.
  double X() const { return kind_ == kKindLine || kind_ == kKindSpline ? 0.0 : p0_.x; }
  double Y() const { return kind_ == kKindLine || kind_ == kKindSpline ? 0.0 : p0_.y; }
  void SetX(double x);  // moves the point / centre / text anchor; ignored for other kinds
  void SetY(double y);
  // Line ends (read / write). Arcs and ellipses answer their computed end points (read only:
  // the setters change lines only). Other kinds answer 0.
  double StartX() const { return HasEnds() ? StartPoint().x : 0.0; }
  double StartY() const { return HasEnds() ? StartPoint().y : 0.0; }
  double EndX() const { return HasEnds() ? EndPoint().x : 0.0; }
  double EndY() const { return HasEnds() ? EndPoint().y : 0.0; }
  void SetStartX(double v);
  void SetStartY(double v);
  void SetEndX(double v);
  void SetEndY(double v);
  // Arc radius (ellipse: semi-axis A).
  double Radius() const { return kind_ == kKindArc || kind_ == kKindEllipse ? r_ : 0.0; }
  // Radians.
  double StartAngle() const { return kind_ == kKindArc || kind_ == kKindEllipse ? a0_ : 0.0; }
  // Signed radians; negative runs clockwise.
  double SweepAngle() const { return kind_ == kKindArc || kind_ == kKindEllipse ? sw_ : 0.0; }
  double ShapeParam1() const;  // ellipse semi-axis A (own x axis)
  double ShapeParam2() const;  // ellipse semi-axis B
  double ShapeParam3() const;  // ellipse rotation, radians
  // Text string of a text or dimension; "" otherwise.
  const std::string& TextString() const;
  // The text attributes of a text element (empty attributes for other kinds).
  const EngineTextAttributes& TextAttributes() const;
  int FontIndex() const;                         // text font index; 0 for other kinds
  const EngineSplineData* Spline() const;        // null unless kind 5
  const EngineDimensionData* Dimension() const;  // null unless kind 7
  // Bytes of the text, curve or dimension data the element holds (its copies share them; 0 for
  // the other kinds), counted when the element is defined: what keeping the element costs
  // beyond its own size.
  std::size_t DataBytes() const { return data_bytes_; }
  // Lines, arcs, ellipses and free curves: the kinds with a start and an end.
  bool HasEnds() const { return kind_ >= kKindLine && kind_ <= kKindSpline; }

  // ---- points and directions -----------------------------------------------------------------
  // A line's ends are read as stored (the hottest path of loop tracing).
  Vec2 StartPoint() const { return kind_ == kKindLine ? p0_ : Evaluate(0.0); }
  Vec2 EndPoint() const { return kind_ == kKindLine ? p1_ : Evaluate(1.0); }
  // Point at parameter t (continued past the ends); the point itself for a point element; the
  // anchor for texts and dimensions; (0, 0) for empty.
  Vec2 Evaluate(double t) const;
  // Unit tangent in the direction of increasing t; (0, 0) where there is none.
  Vec2 Tangent(double t) const;
  // Reference point k as a point element: texts 0..8 (box points), dimensions 10 (text middle);
  // empty for other k or kinds.
  EngineElement Vertex(int k) const;
  // The point at curve parameter t as a point element.
  EngineElement PointAt(double t) const;
  // Unit tangent at t as a point element (X, Y = dx, dy).
  EngineElement DirectionAt(double t) const;

  // ---- measures ------------------------------------------------------------------------------
  // Parameter reached by travelling `dist` along the element (continued past its ends) from
  // t0: towards the end for dir +1, the start for dir -1; a negative dist travels back.
  // kHugeValue when impossible (empty, point, text, zero-length element).
  double ParameterOf(double t0, int dir, double dist) const;
  // Piece from t1 to t2 (direction kept), continued past an end where a parameter lies outside
  // 0..1; empty for t1 == t2 or a zero-length result.
  EngineElement PartBetween(double t1, double t2) const;
  // Arc length between two parameters (whole length with (0, 1)); always >= 0.
  double Length(double t0 = 0.0, double t1 = 1.0) const;
  // 1/2 Integral (x dy - y dx) over the piece t0 -> t1: summed over a closed loop gives the
  // signed area, positive counter-clockwise.
  double AreaTerm(double t0 = 0.0, double t1 = 1.0) const;
  // First-moment terms over the piece: (Integral x^2/2 dy, -Integral y^2/2 dx). Over a loop
  // their sum divided by the area is the centroid.
  Vec2 PairTermValue(double t0 = 0.0, double t1 = 1.0) const;
  // Adds PairTermValue to acc.X / acc.Y (acc is made a point at (0, 0) when empty).
  void PairTerm(EngineElement& acc, double t0 = 0.0, double t1 = 1.0) const;

  // ---- predicates ----------------------------------------------------------------------------
  // True when p lies on the drawn element (segment, arc within its sweep, ...), within
  // OnElementTolerance. A text or dimension answers false.
  bool PassesThrough(Vec2 p) const;
  bool PassesThrough(const EnginePoint& p, bool /*unused*/ = true) const {
    return PassesThrough(p.ToVec());
  }
  bool PassesThrough(const EngineElement& point, bool /*unused*/ = true) const;
  // Full circle / full ellipse / closed free curve.
  bool IsClosed() const;
  // Null for an empty element, else a copy.
  std::optional<EngineElement> Normalized() const;

  // Bounding box (arcs include their quadrant points; texts their four box corners; dimensions
  // their text point, parts and filled areas); nullopt for empty elements.
  std::optional<EngineBox> Extents() const;
  // GetExtents(min, max, layerGroup, True): fills two point elements; false for empty.
  bool GetExtents(EngineElement& min_point, EngineElement& max_point, int unused_group = 0,
                  bool unused = true) const;

  // Image under an affine map. Arcs stay arcs under similarity maps (a mirror reverses the
  // sweep); under other maps they become elliptic arcs. Texts move their anchor, turn their
  // angle with the map and scale their height by the map's scale.
  EngineElement Transformed(const EngineMatrix& m) const;

  // A sequence of points along the element (for free curves and ellipses: a fine polyline;
  // lines: two ends; arcs: sampled). Used by area marking and bounded intersections.
  std::vector<Vec2> Polyline(int segments_per_turn = 128) const;
  // Points along the element whose chords stray at most `tolerance` (drawing units) from it,
  // every point on the element: what is drawn at that chord error. Lines give their ends,
  // texts and dimensions their Polyline().
  std::vector<Vec2> Flattened(double tolerance) const;

  // ---- document shortcuts --------------------------------------------------------------------
  // AddTo(doc, attrs, True): adds this element; the new id, 0 when refused.
  std::int32_t AddTo(EngineDocument& doc, const EngineAttributes& attrs, bool unused = true) const;
  // ReplaceIn(doc, id, omitted, True): new geometry for element id, attributes kept; non-zero
  // on success, 0 when id is dead or the kinds differ.
  int ReplaceIn(EngineDocument& doc, std::int32_t id, bool unused = true) const;

  // Parameter in [t_lo, t_hi] of the ellipse point nearest to p (ellipses only).
  double NearestEllipseParameter(Vec2 p, double t_lo, double t_hi) const;
  // Parameter in [0, 1] of the free curve's point nearest to p (free curves only).
  double NearestSplineParameter(Vec2 p) const;

  friend bool operator==(const EngineElement& a, const EngineElement& b);

 private:
  struct Extra;  // text, spline or dimension data (shared, copy on write)
  Extra& MutableExtra();
  void CountData();

  int kind_ = kKindEmpty;
  std::uint32_t data_bytes_ = 0;  // DataBytes(), in the room beside kind_
  // point: p0; line: p0 -> p1; arc: centre p0, r_, a0_, sw_; ellipse: centre p0, r_ = A,
  // b_ = B, rot_, a0_, sw_.
  Vec2 p0_;
  Vec2 p1_;
  double r_ = 0.0;
  double b_ = 0.0;
  double rot_ = 0.0;
  double a0_ = 0.0;
  double sw_ = 0.0;
  std::shared_ptr<const Extra> extra_;
};

// A filled area of a dimension's drawn block (an arrowhead): its corners in order round it; a
// triangle repeats its last corner.
struct EngineDimensionSolid {
  std::array<Vec2, 4> corners;

  friend bool operator==(const EngineDimensionSolid&, const EngineDimensionSolid&) = default;
};

// Dimension as read from a file: its text as stored, the text's middle point and size, its kind
// and defining points (kept for writing it back) and what its drawn block shows.
struct EngineDimensionData {
  int sub_kind = 1;  // 2 = its text is the user's own (processable by the tally)
  // The kind as a DXF file gives it (group 70): 0 rotated, 1 aligned, 2 angular, 3 diameter,
  // 4 radius, 5 angular by three points, 6 ordinate, with the flags 32 (a drawn block of its
  // own), 64 (ordinate along x) and 128 (text placed by the user).
  int type = 1 | 32;
  std::string text;  // the words it shows, as drawn ("<>" stands in for nothing here)
  // Its own text as the file holds it where that says more than `text` (DXF group 1: "<> mm",
  // "L=<>", MTEXT codes, " " for none shown), written back as read; empty otherwise, and a
  // writer takes `text` for sub-kind 2.
  std::string own_text;
  Vec2 text_point;  // middle of the text (Vertex(10))
  double text_height = 0.0;
  double text_angle = 0.0;
  // Defining points by the DXF group that holds them: 10, 13, 14, 15, 16, as far as the last one
  // the dimension has (one it lacks before that is (0, 0)).
  std::vector<Vec2> points;
  double angle = 0.0;          // direction of a rotated dimension (radians)
  double leader_length = 0.0;  // radius and diameter dimensions; 0 none
  double measurement = 0.0;    // the measured value as the file gives it; 0 none
  // What the drawn block shows, in drawing coordinates: lines, arcs, texts and the other kinds
  // but dimensions, and the filled areas. Extents, area marking, painting and files use them.
  std::vector<EngineElement> parts;
  std::vector<EngineDimensionSolid> solids;

  friend bool operator==(const EngineDimensionData&, const EngineDimensionData&) = default;
};

// The text a dimension shows when none of its parts is a text (one made without a drawn
// block): its text centred on its text point, in font 1; empty when a part is a text or the
// dimension has no text.
EngineElement DimensionLabel(const EngineDimensionData& d);

// The app object's MakeElement(x, y): a point element (empty for non-finite values).
EngineElement MakeElement(double x, double y);

}  // namespace zelvart::engine
