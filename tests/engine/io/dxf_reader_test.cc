// DXF reader: entity kinds, polylines and block references exploded, attributes resolved, text
// encodings, and the malformed input real files carry.
#include "engine/io/dxf_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

#include "engine/constants.h"
#include "engine/io/drawing_builder.h"
#include "engine/io/dxf_colours.h"
#include "engine/io/dxf_import.h"
#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine::io {
namespace {

using iotest::DxfFile;
using iotest::JoinWarnings;
using iotest::Pairs;

// `entities` in a file whose OBJECTS section has a group dictionary naming one GROUP, handle E,
// by `name`, with `group` its pairs after its handle, and then the objects `more`.
std::string FileWithGroup(const std::string& entities, const std::string& name,
                          const std::vector<iotest::Pair>& group,
                          const std::vector<iotest::Pair>& more = {}) {
  // The result depends on DxfFile ending in the EOF pair. rfind takes the last "0\nEOF", so the
  // new section lands after everything DxfFile wrote and before the end marker. If the marker were
  // absent, rfind would give npos and insert would throw std::out_of_range.
  std::string text = DxfFile(entities);
  // The handles form a chain: dictionary C has the entry ACAD_GROUP pointing to D, D maps `name`
  // to E, and E is the GROUP. `group` must follow the GROUP's handle directly because its pairs
  // continue that object, while `more` starts objects of its own, still ahead of ENDSEC.
  text.insert(text.rfind("0\nEOF"), Pairs({{0, "SECTION"},
                                           {2, "OBJECTS"},
                                           {0, "DICTIONARY"},
                                           {5, "C"},
                                           {3, "ACAD_GROUP"},
                                           {350, "D"},
                                           {0, "DICTIONARY"},
                                           {5, "D"},
                                           {3, name},
                                           {350, "E"},
                                           {0, "GROUP"},
                                           {5, "E"}}) +
                                        Pairs(group) + Pairs(more) + Pairs({{0, "ENDSEC"}}));
  return text;
}

// For input that is expected to parse: a failure is recorded with the reader's error text, but the
// drawing is returned all the same, because gtest's ASSERT macros cannot be used in a function
// that returns a value. Callers therefore check the element count themselves before they index.
// Tests of rejected files call ParseDxf directly.
DxfDrawing Read(const std::string& text, DxfReadReport* report_out = nullptr,
                const DxfReadOptions& options = {}) {
  DxfDrawing drawing;
  DxfReadReport report = ParseDxf(text, drawing, options);
  EXPECT_TRUE(report.ok) << report.error;
  // The caller's report is replaced as a whole, so one report variable can serve several reads in
  // a test without warnings of the earlier read showing up in the later one.
  if (report_out) *report_out = report;
  return drawing;
}

// Searches the warnings and the left-out lines together, so a test does not have to know which of
// the two lists holds a message.
bool AnyWarningHas(const DxfReadReport& report, std::string_view part) {
  // An empty part matches even a report with no lines at all. Table cases use this for "no
  // particular message expected"; it does not prove that the report is silent, which needs a
  // comparison of JoinWarnings with "".
  if (part.empty()) return true;
  for (const auto* lines : {&report.warnings, &report.left_out}) {
    for (const std::string& w : *lines) {
      if (w.find(part) != std::string::npos) return true;
    }
  }
  return false;
}

// Compares each coordinate with an absolute tolerance of 1e-9, so it suits the small coordinates
// used here. A failure is reported at these lines and not at the caller's, which is why the
// looping tests add a SCOPED_TRACE.
void ExpectPoint(Vec2 got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

// One entity of each kind goes in, and the checks index the elements by their order in the file.
// Adding an entity in the middle of the list shifts the later indices.
TEST(DxfReader, BasicKinds) {
  std::string entities = Pairs({{0, "LINE"},
                                {8, "0"},
                                {10, "1"},
                                {20, "2"},
                                {30, "0"},
                                {11, "3"},
                                {21, "4"},
                                {31, "0"},
                                {0, "POINT"},
                                {10, "5"},
                                {20, "6"},
                                {0, "CIRCLE"},
                                {10, "10"},
                                {20, "20"},
                                {40, "5"},
                                {0, "ARC"},
                                {10, "0"},
                                {20, "0"},
                                {40, "2"},
                                {50, "350"},
                                {51, "10"},
                                {0, "ELLIPSE"},
                                {10, "0"},
                                {20, "0"},
                                {11, "0"},
                                {21, "4"},
                                {40, "0.5"},
                                {41, "0"},
                                {42, "3.141592653589793"},
                                {0, "SPLINE"},
                                {70, "8"},
                                {71, "2"},
                                {72, "6"},
                                {73, "3"},
                                {40, "0"},
                                {40, "0"},
                                {40, "0"},
                                {40, "1"},
                                {40, "1"},
                                {40, "1"},
                                {10, "0"},
                                {20, "0"},
                                {10, "5"},
                                {20, "10"},
                                {10, "10"},
                                {20, "0"}});
  DxfReadReport report;
  DxfDrawing d = Read(DxfFile(entities), &report);
  // Fatal on purpose: the checks below index up to element 5, and a missing element would
  // otherwise turn into an out-of-range access. The same guard stands ahead of the indexing in the
  // other tests.
  ASSERT_EQ(d.elements.size(), 6u) << JoinWarnings(report);
  const EngineElement& line = d.elements[0].element;
  EXPECT_EQ(line.Kind(), kKindLine);
  ExpectPoint(line.StartPoint(), 1, 2);
  ExpectPoint(line.EndPoint(), 3, 4);
  EXPECT_EQ(d.elements[1].element.Kind(), kKindPoint);
  const EngineElement& circle = d.elements[2].element;
  // A CIRCLE has no kind of its own in the engine: it arrives as an arc with a sweep of a full
  // turn, and IsClosed tells it from an open arc.
  EXPECT_EQ(circle.Kind(), kKindArc);
  EXPECT_NEAR(circle.SweepAngle(), 2 * kPi, 1e-12);
  EXPECT_TRUE(circle.IsClosed());
  const EngineElement& arc = d.elements[3].element;  // 350 -> 10 degrees crosses 0
  // The end angle is smaller than the start angle, so a turn is added before subtracting: 10 + 360
  // - 350 = 20 degrees. A plain 10 - 350 would give -340.
  EXPECT_NEAR(arc.SweepAngle(), 20 * kPi / 180, 1e-12);
  ExpectPoint(arc.EndPoint(), 2 * std::cos(10 * kPi / 180), 2 * std::sin(10 * kPi / 180));
  const EngineElement& ellipse = d.elements[4].element;
  EXPECT_EQ(ellipse.Kind(), kKindEllipse);
  // The major axis is the vector (0, 4) of groups 11 and 21, so its length is 4, and the ratio 0.5
  // of group 40 gives the minor half axis 2. The end parameter is pi, half a turn from the tip of
  // the major axis, which puts the end point at (0, -4).
  EXPECT_NEAR(ellipse.ShapeParam1(), 4, 1e-12);
  EXPECT_NEAR(ellipse.ShapeParam2(), 2, 1e-12);
  ExpectPoint(ellipse.EndPoint(), 0, -4);
  const EngineElement& spline = d.elements[5].element;
  EXPECT_EQ(spline.Kind(), kKindSpline);
  // Three control points and degree 2 need 3 + 2 + 1 = 6 knots, the count in group 72. Each end
  // knot is repeated three times, which clamps the curve, so it ends exactly on the last control
  // point (10, 0).
  EXPECT_EQ(spline.Spline()->degree, 2);
  ExpectPoint(spline.EndPoint(), 10, 0);
  // Only the LINE names a layer. The entities without a group 8 must fall on layer "0" too and not
  // create a second one.
  EXPECT_EQ(d.layers.size(), 1u);
  EXPECT_EQ(d.layers[0].name, "0");
}

// Each case writes both points, (1, 1) as first and (5, 5) as second, so the X of the result alone
// tells which of them the reader took as the anchor.
TEST(DxfReader, TextAlignmentPicksTheAnchorAndFormat) {
  struct Case {
    int h72, v73;
    int want_h, want_v;
    bool anchor_is_second;
  };
  // Each row gives groups 72 and 73, then the expected horizontal and vertical alignment and the
  // choice of point. The engine's vertical values run 0 bottom or baseline, 1 middle, 2 top, so a
  // 73 of 3 becomes 2, and 73 values 0 and 1 both become 0 while differing in the anchor.
  const Case cases[] = {
      {0, 0, 0, 0, false},  // left, baseline: the first point
      {1, 0, 1, 0, true},  {2, 0, 2, 0, true}, {0, 1, 0, 0, true}, {0, 2, 0, 1, true},
      {0, 3, 0, 2, true},  {2, 3, 2, 2, true}, {4, 0, 1, 1, true},  // "middle"
      {3, 0, 0, 0, false},  // aligned: first point, angle of the base line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.h72) + "/" + std::to_string(c.v73));
    // The second group 73 comes after a subclass marker, as in real TEXT entities, where the
    // vertical alignment stands apart from the horizontal one. The entity has no group 50, so an
    // angle other than zero can only come from the two points.
    std::string text = Pairs({{0, "TEXT"},
                              {10, "1"},
                              {20, "1"},
                              {11, "5"},
                              {21, "5"},
                              {40, "2.5"},
                              {1, "T"},
                              {72, std::to_string(c.h72)},
                              {100, "AcDbText"},
                              {73, std::to_string(c.v73)}});
    DxfDrawing d = Read(DxfFile(text));
    ASSERT_EQ(d.elements.size(), 1u);
    const EngineTextAttributes& t = d.elements[0].element.TextAttributes();
    EXPECT_EQ(TextFormatHAlign(t.Format()), c.want_h);
    EXPECT_EQ(TextFormatVAlign(t.Format()), c.want_v);
    EXPECT_EQ(t.X(), c.anchor_is_second ? 5 : 1);
    EXPECT_NEAR(t.Height(), 2.5, 1e-12);
    // An aligned text takes its direction from the base line: from (1, 1) to (5, 5) is 4 across
    // and 4 up, hence 45 degrees.
    if (c.h72 == 3) {
      EXPECT_NEAR(t.Angle(), kPi / 4, 1e-12);
    }
  }
}

TEST(DxfReader, TextsMtextAndAttributesTakeHeightWidthAngleAndStyleFont) {
  std::string header = Pairs({{9, "$TEXTSIZE"}, {40, "7"}});
  // The style's height of 0 means that it fixes none, so a text without a height of its own has to
  // look further. The font is named twice, as "txt" in group 3 and as a typeface in the XDATA
  // string 1000; the test expects the typeface to win.
  std::string tables = Pairs({{0, "SECTION"},
                              {2, "TABLES"},
                              {0, "TABLE"},
                              {2, "STYLE"},
                              {0, "STYLE"},
                              {2, "JP"},
                              {40, "0"},
                              {41, "0.8"},
                              {3, "txt"},
                              {1001, "ACAD"},
                              {1000, "ＭＳ ゴシック"},
                              {0, "ENDTAB"},
                              {0, "ENDSEC"}});
  // The MTEXT content is split over groups 3 and 1, which the reader must join in that order
  // before it looks for codes. Joined, it holds "first", an empty paragraph between the two \P
  // codes, and " third", whose leading blank is kept.
  std::string entities = Pairs({{0, "TEXT"},
                                {10, "0"},
                                {20, "0"},
                                {40, "0"},
                                {1, "%%c22"},
                                {50, "90"},
                                {7, "JP"},
                                {0, "MTEXT"},
                                {10, "100"},
                                {20, "100"},
                                {40, "10"},
                                {71, "1"},
                                {3, "{\\fArial;first}\\P"},
                                {1, "\\P third"}});
  // The header and tables sections are put in front of DxfFile's text and not behind it, because
  // that text ends with the EOF marker.
  std::string file =
      "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n" + tables + DxfFile(entities);
  DxfDrawing d = Read(file);
  ASSERT_EQ(d.elements.size(), 3u);
  const EngineElement& text = d.elements[0].element;
  EXPECT_EQ(text.TextString(), "φ22");
  EXPECT_NEAR(text.TextAttributes().Height(), 7, 1e-12);   // $TEXTSIZE: neither text nor style
  EXPECT_NEAR(text.TextAttributes().Width(), 0.8, 1e-12);  // the style's width factor
  EXPECT_NEAR(text.TextAttributes().Angle(), kPi / 2, 1e-12);
  // Compared through FindFont and not with a fixed number, so the test does not depend on the
  // order of the font table.
  EXPECT_EQ(text.FontIndex(), FindFont("ＭＳ ゴシック"));
  // MTEXT: one text per paragraph (the empty one dropped), lines spaced 5/3 of the height
  // downwards from the top-left attachment point.
  const EngineElement& first = d.elements[1].element;
  const EngineElement& third = d.elements[2].element;
  EXPECT_EQ(first.TextString(), "first");
  EXPECT_EQ(third.TextString(), " third");
  EXPECT_EQ(TextFormatVAlign(first.TextAttributes().Format()), 2);
  EXPECT_NEAR(first.TextAttributes().Y(), 100, 1e-9);
  // The dropped empty paragraph still takes up a line, so " third" lies two line pitches below
  // "first": 100 - 2 * 10 * 5/3 is about 66.67.
  EXPECT_NEAR(third.TextAttributes().Y(), 100 - 2 * 10 * 5.0 / 3.0, 1e-9);
}

TEST(DxfReader, PolylineBulgesBecomeArcsAndClosedAddsTheLastSide) {
  // A 10 x 10 square, closed, whose top side (10,10) -> (0,10) bulges outwards (bulge 1 =
  // half circle, counter-clockwise).
  std::string lw = Pairs({{0, "LWPOLYLINE"},
                          {90, "4"},
                          {70, "1"},
                          {10, "0"},
                          {20, "0"},
                          {10, "10"},
                          {20, "0"},
                          {10, "10"},
                          {20, "10"},
                          {42, "1"},
                          {10, "0"},
                          {20, "10"}});
  // The same square in the older form, where each vertex is an entity of its own and SEQEND ends
  // the list. The loop below holds both forms to identical results.
  std::string old = Pairs({{0, "POLYLINE"},
                           {66, "1"},
                           {70, "1"},
                           {0, "VERTEX"},
                           {10, "0"},
                           {20, "0"},
                           {0, "VERTEX"},
                           {10, "10"},
                           {20, "0"},
                           {0, "VERTEX"},
                           {10, "10"},
                           {20, "10"},
                           {42, "1"},
                           {0, "VERTEX"},
                           {10, "0"},
                           {20, "10"},
                           {0, "SEQEND"}});
  for (const std::string& entities : {lw, old}) {
    DxfDrawing d = Read(DxfFile(entities));
    ASSERT_EQ(d.elements.size(), 4u);
    // Sides come out in vertex order, so index 2 is the curved one. Its chord is 10 long and a
    // bulge of 1 is a half circle, so the radius is half the chord and the centre is the chord's
    // midpoint, (5, 10).
    const EngineElement& arc = d.elements[2].element;
    ASSERT_EQ(arc.Kind(), kKindArc);
    EXPECT_NEAR(arc.X(), 5, 1e-9);
    EXPECT_NEAR(arc.Y(), 10, 1e-9);
    EXPECT_NEAR(arc.Radius(), 5, 1e-9);
    EXPECT_NEAR(arc.SweepAngle(), kPi, 1e-9);
    ExpectPoint(arc.Evaluate(0.5), 5, 15);                // bulges away from the square
    ExpectPoint(d.elements[3].element.EndPoint(), 0, 0);  // closing side
  }
  // A negative bulge runs clockwise: the same chord bulges into the square; the arc is kept
  // counter-clockwise (start and end swapped).
  std::string cw =
      Pairs({{0, "LWPOLYLINE"}, {10, "10"}, {20, "10"}, {42, "-1"}, {10, "0"}, {20, "10"}});
  DxfDrawing d = Read(DxfFile(cw));
  ASSERT_EQ(d.elements.size(), 1u);
  // The half circle below the chord is stored from (0, 10) to (10, 10), so its sweep is positive
  // and its midpoint is (5, 5). A reader that only dropped the sign of the bulge would put the
  // midpoint at (5, 15). Without a group 70 the outline stays open, hence the single element.
  EXPECT_GT(d.elements[0].element.SweepAngle(), 0);
  ExpectPoint(d.elements[0].element.Evaluate(0.5), 5, 5);
}

TEST(DxfReader, InsertsPlaceScaleRotateArrayAndInheritByBlock) {
  // B has its base point at (10, 0), away from the origin, so forgetting to subtract it shows up
  // in every position. Its line is on layer 0 with colour 0, both inherited from the insert, while
  // its circle has a layer and colour of its own. OUTER only places B, also on layer 0, to test
  // inheritance through two levels.
  std::string blocks =
      Pairs({{0, "BLOCK"}, {2, "B"},     {10, "10"}, {20, "0"},    {0, "LINE"},   {8, "0"},
             {62, "0"},    {10, "10"},   {20, "0"},  {11, "20"},   {21, "0"},     {0, "CIRCLE"},
             {8, "HOLES"}, {62, "1"},    {10, "10"}, {20, "5"},    {40, "1"},     {0, "ENDBLK"},
             {0, "BLOCK"}, {2, "OUTER"}, {10, "0"},  {20, "0"},    {0, "INSERT"}, {2, "B"},
             {10, "0"},    {20, "0"},    {8, "0"},   {0, "ENDBLK"}});
  // The first insert scales by 2, turns by 90 degrees and carries two attributes, of which the
  // second has the invisible flag, group 70 = 1. The second is an array: groups 70 and 71 give 3
  // columns and 2 rows, groups 44 and 45 their spacings of 100 and 50.
  std::string entities =
      Pairs({{0, "INSERT"}, {2, "B"},  {8, "L1"},     {62, "5"},  {10, "100"},   {20, "100"},
             {41, "2"},     {42, "2"}, {50, "90"},    {66, "1"},  {0, "ATTRIB"}, {10, "100"},
             {20, "90"},    {40, "3"}, {1, "A-1"},    {2, "TAG"}, {0, "ATTRIB"}, {10, "100"},
             {20, "80"},    {40, "3"}, {1, "hidden"}, {70, "1"},  {0, "SEQEND"}, {0, "INSERT"},
             {2, "OUTER"},  {8, "L2"}, {10, "0"},     {20, "0"},  {70, "3"},     {71, "2"},
             {44, "100"},   {45, "50"}});
  DxfReadReport report;
  DxfDrawing d = Read(DxfFile(entities, blocks), &report);
  // The first insert gives the line, the circle and one visible attribute. The array gives 3 * 2
  // cells of two elements each.
  ASSERT_EQ(d.elements.size(), 3u + 12u) << JoinWarnings(report);
  // The first insert: line (10,0)-(20,0) relative to base (10,0), scaled 2, turned 90 degrees.
  const DxfElement& line = d.elements[0];
  ExpectPoint(line.element.StartPoint(), 100, 100);
  // The order is base point, scale, rotation, then position: (20, 0) minus (10, 0) is (10, 0),
  // scaled (20, 0), turned (0, 20), placed (100, 120).
  ExpectPoint(line.element.EndPoint(), 100, 120);
  EXPECT_EQ(d.layers[static_cast<std::size_t>(line.layer)].name, "L1");  // layer 0 inherits
  EXPECT_EQ(line.colour, 5);                                             // by block: blue
  const DxfElement& hole = d.elements[1];
  // The same path for the circle's centre: (10, 5) becomes (0, 5), then (0, 10), turned (-10, 0),
  // and placed (90, 100). Its radius only takes the scale, 1 * 2.
  ExpectPoint({hole.element.X(), hole.element.Y()}, 90, 100);
  EXPECT_NEAR(hole.element.Radius(), 2, 1e-12);
  EXPECT_EQ(d.layers[static_cast<std::size_t>(hole.layer)].name, "HOLES");
  EXPECT_EQ(hole.colour, 2);  // index 1 = red
  const DxfElement& attrib = d.elements[2];
  EXPECT_EQ(attrib.element.TextString(), "A-1");  // visible attribute only, placed as is
  // An attribute's coordinates are already those of the drawing, so the insert's scale, rotation
  // and position must not be applied to it again.
  EXPECT_NEAR(attrib.element.TextAttributes().Y(), 90, 1e-12);
  // The nested array: 3 columns x 2 rows of OUTER, each holding B (line + circle).
  std::vector<Vec2> starts;
  // From index 3 on, lines and circles alternate, so a step of 2 visits the lines only. Their
  // layer has to be L2: layer 0 in B passes to the inner insert, which is on layer 0 itself, and
  // from there to the outer one.
  for (std::size_t i = 3; i < d.elements.size(); i += 2) {
    starts.push_back(d.elements[i].element.StartPoint());
    EXPECT_EQ(d.layers[static_cast<std::size_t>(d.elements[i].layer)].name, "L2");
  }
  ASSERT_EQ(starts.size(), 6u);
  ExpectPoint(starts[0], 0, 0);
  // Columns run fastest: the first three cells lie along x at 0, 100 and 200, and the fourth
  // starts the second row at y = 50.
  ExpectPoint(starts[2], 200, 0);
  ExpectPoint(starts[3], 0, 50);
}

TEST(DxfReader, MirroredInsertsKeepArcsCounterClockwiseOnTheMirroredPlace) {
  // The arc runs from (15, 0) to (10, 5) and lies off the y axis, so a mirrored result cannot be
  // mistaken for the original place. The text next to it checks that lettering is treated
  // differently from geometry.
  std::string blocks = Pairs({{0, "BLOCK"},
                              {2, "ARC"},
                              {10, "0"},
                              {20, "0"},
                              {0, "ARC"},
                              {10, "10"},
                              {20, "0"},
                              {40, "5"},
                              {50, "0"},
                              {51, "90"},
                              {0, "TEXT"},
                              {10, "0"},
                              {20, "0"},
                              {40, "2"},
                              {1, "L"},
                              {0, "ENDBLK"}});
  struct Case {
    std::vector<iotest::Pair> insert;
  };
  // Scale (-1, 1) and extrusion (0, 0, -1) both mirror about the y axis.
  const std::vector<std::vector<iotest::Pair>> inserts = {
      {{0, "INSERT"}, {2, "ARC"}, {10, "0"}, {20, "0"}, {41, "-1"}, {42, "1"}},
      {{0, "INSERT"}, {2, "ARC"}, {10, "0"}, {20, "0"}, {210, "0"}, {220, "0"}, {230, "-1"}},
  };
  // Both inserts must give the same picture. An extrusion of (0, 0, -1) turns the entity's own x
  // axis round and leaves its y axis as it is, which equals an x scale of -1.
  for (const auto& insert : inserts) {
    DxfReadReport report;
    DxfDrawing d = Read(DxfFile(Pairs(insert), blocks), &report);
    ASSERT_EQ(d.elements.size(), 2u) << JoinWarnings(report);
    const EngineElement& arc = d.elements[0].element;
    // Mirroring turns a counter-clockwise arc into a clockwise one, so the reader has to exchange
    // start and end to keep the sweep positive.
    EXPECT_GT(arc.SweepAngle(), 0);
    EXPECT_NEAR(arc.X(), -10, 1e-9);
    // The quarter arc from (15, 0) to (10, 5) lands between (-15, 0) and (-10, 5).
    Vec2 a = arc.StartPoint(), b = arc.EndPoint();
    // Sorting the ends by x leaves open which of them is the start; the sweep and the point on the
    // arc settle the direction.
    if (a.x > b.x) std::swap(a, b);
    ExpectPoint(a, -15, 0);
    ExpectPoint(b, -10, 5);
    // The centre and both end points would also fit the other 270 degrees of the circle. The point
    // halfway along the quarter, about (-13.54, 3.54), lies only on the arc that is wanted.
    EXPECT_TRUE(arc.PassesThrough(Vec2{-10 - 5 * std::cos(kPi / 4), 5 * std::sin(kPi / 4)}));
    // The text stays readable: not upside down, ending at the insertion point.
    const EngineTextAttributes& t = d.elements[1].element.TextAttributes();
    // The cosine accepts any whole number of turns, and it rejects a half turn, where it would be
    // -1.
    EXPECT_NEAR(std::cos(t.Angle()), 1, 1e-9);
  }
}

TEST(DxfReader, SelfInsertingBlocksAreCutAndReported) {
  // Two kinds of cycle: SELF inserts itself directly, while A inserts B and B inserts "a". The
  // lower-case name closes the second cycle only if block names are compared without regard to
  // case. The line and the point next to the inserts show that the rest of a block survives the
  // cut.
  std::string blocks =
      Pairs({{0, "BLOCK"}, {2, "SELF"},   {0, "LINE"},   {10, "0"},   {20, "0"},
             {11, "1"},    {21, "0"},     {0, "INSERT"}, {2, "SELF"}, {10, "1"},
             {20, "1"},    {0, "ENDBLK"}, {0, "BLOCK"},  {2, "A"},    {0, "INSERT"},
             {2, "B"},     {0, "POINT"},  {10, "0"},     {20, "0"},   {0, "ENDBLK"},
             {0, "BLOCK"}, {2, "B"},      {0, "INSERT"}, {2, "a"},    {0, "ENDBLK"}});
  std::string entities = Pairs({{0, "INSERT"},
                                {2, "SELF"},
                                {0, "INSERT"},
                                {2, "A"},
                                {0, "INSERT"},
                                {2, "MISSING"},
                                {0, "LINE"},
                                {10, "5"},
                                {20, "5"},
                                {11, "6"},
                                {21, "6"}});
  // The sound LINE at the end of the entities has to come through as well, so neither a cycle nor
  // an undefined block may stop the reading.
  DxfReadReport report;
  DxfDrawing d = Read(DxfFile(entities, blocks), &report);
  EXPECT_EQ(d.elements.size(), 3u);  // SELF's line once, A's point once, the plain line
  EXPECT_TRUE(AnyWarningHas(report, "\"SELF\" が自分自身を挿入")) << JoinWarnings(report);
  // The message quotes the name as the closing INSERT writes it, "a", and not as the BLOCK spells
  // it.
  EXPECT_TRUE(AnyWarningHas(report, "\"a\" が自分自身を挿入")) << JoinWarnings(report);
  EXPECT_TRUE(AnyWarningHas(report, "定義のないﾌﾞﾛｯｸ \"MISSING\"")) << JoinWarnings(report);
}

TEST(DxfReader, ExplodingBlocksHasABudget) {
  // Ten levels of ten inserts each would make 10^10 points.
  std::string blocks =
      Pairs({{0, "BLOCK"}, {2, "L0"}, {0, "POINT"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}});
  // Each level places ten of the level below it, so L1 holds 10 points, L2 holds 100, and L10
  // holds 10^10.
  for (int level = 1; level <= 10; ++level) {
    blocks += Pairs({{0, "BLOCK"}, {2, "L" + std::to_string(level)}});
    blocks += Pairs({{0, "INSERT"}, {2, "L" + std::to_string(level - 1)}, {70, "10"}, {44, "1"}});
    blocks += Pairs({{0, "ENDBLK"}});
  }
  // The drawing's insert is an array of 10^10 cells on top of that, so the limit has to hold for
  // the array loop as well as for the nesting.
  std::string entities = Pairs({{0, "INSERT"}, {2, "L10"}, {70, "100000"}, {71, "100000"}});
  DxfReadOptions options;
  options.max_elements = 5000;
  DxfReadReport report;
  auto start = std::chrono::steady_clock::now();
  DxfDrawing d = Read(DxfFile(entities, blocks), &report, options);
  // The time limit catches a reader that stops adding elements at the budget but still walks the
  // remaining cells and levels. Wall-clock time is generous here: the work left after a proper
  // stop is small.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The elements made before the limit are kept, exactly as many as allowed, and the cut is
  // reported as a warning and not as an error.
  EXPECT_EQ(d.elements.size(), 5000u);
  EXPECT_TRUE(AnyWarningHas(report, "要素が 5000 個を超えた")) << JoinWarnings(report);

  // A huge array of an empty block makes no elements but must end as well.
  std::string empty = Pairs({{0, "BLOCK"}, {2, "EMPTY"}, {0, "ENDBLK"}});
  // The array has 10^18 cells. With no element made, the element budget is never used up, so a
  // separate bound on the cells must end the loop, with a message of its own.
  std::string grid = Pairs({{0, "INSERT"}, {2, "EMPTY"}, {70, "1000000000"}, {71, "1000000000"}});
  start = std::chrono::steady_clock::now();
  d = Read(DxfFile(grid, empty), &report, options);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(d.elements.empty());
  EXPECT_TRUE(AnyWarningHas(report, "ﾌﾞﾛｯｸの配列が大きすぎる")) << JoinWarnings(report);
}

// Without options the budget follows the file: a small file may not grow into millions of
// elements, while what it really holds is expanded in full.
TEST(DxfReader, TheElementBudgetIsTiedToTheFile) {
  // A block of one point makes the number of elements equal to the number of array cells, so the
  // expected counts can be read straight off the columns and rows.
  std::string block =
      Pairs({{0, "BLOCK"}, {2, "P"}, {0, "POINT"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}});
  // The first case asks for 10,000 points and gets them all. The second asks for 10^10 and is cut
  // at the default min_elements: so small a file earns no more than that floor from its pairs.
  struct Case {
    std::string array;  // columns and rows of the INSERT
    std::size_t elements;
    bool warned;
  };
  const std::vector<Case> cases = {
      {"100", 100 * 100, false},
      {"100000", static_cast<std::size_t>(DxfReadOptions{}.min_elements), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.array);
    std::string grid = Pairs({{0, "INSERT"}, {2, "P"}, {70, c.array}, {71, c.array}});
    DxfReadReport report;
    DxfDrawing d = Read(DxfFile(grid, block), &report);
    EXPECT_EQ(d.elements.size(), c.elements);
    // The expected text stops before the number, so the case does not depend on the default
    // budget's value.
    EXPECT_EQ(AnyWarningHas(report, "ﾌﾞﾛｯｸの展開で要素が"), c.warned) << JoinWarnings(report);
  }
  // The cap holds whatever the file's size.
  DxfReadOptions options;
  // With a million elements allowed per pair, the file's share is far above 777, so max_elements
  // must be what decides. The 100 x 100 array asks for 10,000.
  options.min_elements = 10;
  options.elements_per_pair = 1'000'000;
  options.max_elements = 777;
  DxfReadReport report;
  std::string grid = Pairs({{0, "INSERT"}, {2, "P"}, {70, "100"}, {71, "100"}});
  EXPECT_EQ(Read(DxfFile(grid, block), &report, options).elements.size(), 777u);
  EXPECT_TRUE(AnyWarningHas(report, "ﾌﾞﾛｯｸの展開で要素が 777 個を超えた")) << JoinWarnings(report);
  // Ties the reader's default cap to the engine's limit for a drawing at compile time, so that
  // changing one without the other does not build.
  static_assert(DxfReadOptions{}.max_elements == kMaxDrawingElements);

  // A file of plain entities beyond the cap is not told it expanded blocks.
  std::string lines;
  // 800 lines are just above the cap of 777 left in `options`. The block is still defined in this
  // file but nothing inserts it, so a message about blocks would be wrong.
  for (int i = 0; i < 800; ++i) {
    lines += Pairs({{0, "LINE"}, {10, "0"}, {20, std::to_string(i)}, {11, "1"}, {21, "0"}});
  }
  DxfDrawing plain = Read(DxfFile(lines, block), &report, options);
  EXPECT_EQ(plain.elements.size(), 777u);
  EXPECT_TRUE(AnyWarningHas(report, "図面の要素が上限の 777 個を超えたため"))
      << JoinWarnings(report);
  EXPECT_FALSE(AnyWarningHas(report, "ﾌﾞﾛｯｸ")) << JoinWarnings(report);
}

TEST(DxfReader, MalformedInputNeverCrashesAndSaysWhere) {
  // A sound LINE to put after or before the damage: its one element in the count shows that the
  // reader goes on with the next entity.
  const std::string good_line = Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
  struct Case {
    std::string name;
    std::string text;
    bool ok;
    std::size_t elements;  // when ok
    std::string message;   // part of the error or of a warning
  };
  // The binary case passes an explicit length because its text contains zero bytes, at which a
  // plain C string would end. The huge count declares two billion vertices where one follows, and
  // expects no element.
  const std::vector<Case> cases = {
      {"empty file", "", false, 0, "空です"},
      {"blank file", "\n\n  \n", false, 0, "空です"},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24), false, 0,
       "ﾊﾞｲﾅﾘ DXF"},
      {"not a DXF", "hello world\n", false, 0, "DXF ﾌｧｲﾙではありません"},
      {"truncated inside an entity", "0\nSECTION\n2\nENTITIES\n" + good_line + "0\nLINE\n10\n5\n20",
       true, 1, "19行目"},
      {"missing ENDSEC and EOF", "0\nSECTION\n2\nENTITIES\n" + good_line, true, 1, "EOF"},
      {"odd group code line", DxfFile(good_line + "0\nLINE\n1x0\n5\n" + good_line), true, 2,
       "17行目: ｸﾞﾙｰﾌﾟｺｰﾄﾞが数値ではありません"},
      {"non-numeric coordinate", DxfFile(Pairs({{0, "LINE"}, {10, "abc"}, {20, "0"}}) + good_line),
       true, 1, "7行目: LINE を飛ばしました (ｸﾞﾙｰﾌﾟ 10 の値 \"abc\" が数値ではありません)"},
      {"NaN coordinate", DxfFile(Pairs({{0, "POINT"}, {10, "nan"}, {20, "0"}}) + good_line), true,
       1, "数値ではありません"},
      {"1e300 coordinate", DxfFile(Pairs({{0, "CIRCLE"}, {10, "1e300"}, {40, "1"}}) + good_line),
       true, 1, "範囲外です"},
      {"negative radius", DxfFile(Pairs({{0, "CIRCLE"}, {10, "0"}, {40, "-5"}}) + good_line), true,
       1, "半径 -5 が正ではありません"},
      {"zero radius arc", DxfFile(Pairs({{0, "ARC"}, {40, "0"}, {50, "0"}, {51, "90"}})), true, 0,
       "半径 0"},
      {"handle holding a style name",
       DxfFile(Pairs({{0, "LINE"}, {5, "Standard"}, {10, "0"}, {20, "0"}, {11, "1"}})), true, 1,
       "ﾊﾝﾄﾞﾙ \"Standard\""},
      {"unknown group codes and kinds",
       DxfFile(Pairs({{0, "LINE"},
                      {1234, "x"},
                      {-5, "y"},
                      {10, "0"},
                      {11, "2"},
                      {0, "HATCH"},
                      {0, "SOLID"},
                      {0, "SOLID"}})),
       true, 1, "SOLID 2 件を読み込みませんでした"},
      {"comma decimals and blank exponents",
       DxfFile(Pairs({{0, "CIRCLE"}, {10, "2,5"}, {20, "1.0E 2"}, {40, "0,5"}})), true, 1, ""},
      {"zero insert scale", DxfFile(Pairs({{0, "INSERT"}, {2, "X"}, {41, "0"}})), true, 0,
       "尺度が 0 です"},
      {"huge counts", DxfFile(Pairs({{0, "LWPOLYLINE"}, {90, "2000000000"}, {10, "0"}, {20, "0"}})),
       true, 0, ""},
      {"paper space", DxfFile(Pairs({{0, "LINE"}, {67, "1"}, {11, "1"}})), true, 0,
       "ﾍﾟｰﾊﾟ空間の LINE"},
      {"section without ENDSEC",
       "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + DxfFile(good_line), true, 1,
       "ENDSEC のないｾｸｼｮﾝ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    // ParseDxf is called directly, since Read would record a failure for the files that are meant
    // to be rejected.
    DxfReadReport report = ParseDxf(c.text, d);
    ASSERT_EQ(report.ok, c.ok) << report.error;
    // A rejected file is judged by its error text alone; the element count in its case has no
    // meaning.
    if (!c.ok) {
      EXPECT_NE(report.error.find(c.message), std::string::npos) << report.error;
      continue;
    }
    EXPECT_EQ(d.elements.size(), c.elements) << JoinWarnings(report);
    EXPECT_TRUE(AnyWarningHas(report, c.message)) << JoinWarnings(report);
  }
}

// Entities that share a handle (a cutting program writes every one with "90"): where nothing
// in the file links to it, a save numbers them anew and nothing is said; where a group, an owner
// or an XDATA handle links to it, the warning names the handle as the file writes it.
TEST(DxfReader, SharedHandlesAreNamedOnlyWhereALinkReachesThem) {
  // The circle's entity begins on line 11, the point's on line 17.
  const std::string entities = Pairs({{0, "LINE"},
                                      {5, "90"},
                                      {11, "1"},
                                      {0, "CIRCLE"},
                                      {5, "90"},
                                      {40, "1"},
                                      {0, "POINT"},
                                      {5, "90"}});
  auto with_group_of = [&](const std::string& member) {
    return FileWithGroup(entities, "G", {{70, "0"}, {340, member}});
  };
  // The part of the message that follows the line number. The first entity with the handle keeps
  // it and is not reported, so two warnings are expected for three entities.
  const std::string named = " ﾊﾝﾄﾞﾙ 90 が二重に使われています (ｸﾞﾙｰﾌﾟは最初のものを使います)";
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> warnings;
  };
  // The five files differ only in what refers to handle 90: nothing, a group member 91 that no
  // entity has, a group member 90, an owner in group 330, and an XDATA handle in group 1005. The
  // last three count as links.
  const Case cases[] = {
      {"nothing links to them", DxfFile(entities), {}},
      {"a group of another handle", with_group_of("91"), {}},
      {"a group", with_group_of("90"), {"11行目:" + named, "17行目:" + named}},
      {"an owner link",
       DxfFile(entities + Pairs({{0, "TEXT"}, {330, "90"}, {40, "1"}, {1, "x"}})),
       {"11行目:" + named, "17行目:" + named}},
      {"an XDATA handle",
       DxfFile(entities + Pairs({{0, "LINE"}, {11, "1"}, {1001, "APP"}, {1005, "90"}})),
       {"11行目:" + named, "17行目:" + named}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    const DxfReadReport report = ParseDxf(c.file, d);
    ASSERT_TRUE(report.ok) << report.error;
    // At least three, because the owner and XDATA cases add a fourth entity to carry the link.
    EXPECT_GE(d.elements.size(), 3u);
    // The whole list is compared, so an additional warning or a different order fails the case,
    // and so does any warning in the first two.
    EXPECT_EQ(report.warnings, c.warnings) << JoinWarnings(report);
  }
}

TEST(DxfReader, LayersColoursAndLineTypesResolve) {
  // The three layers test different rules: a plain colour, a negative one that means the layer is
  // off, and a true colour in group 420 that overrides the index in group 62. 9109643 is 139 *
  // 65536 + 139, hence (139, 0, 139).
  std::string tables = Pairs({{0, "SECTION"},
                              {2, "TABLES"},
                              {0, "TABLE"},
                              {2, "LAYER"},
                              {0, "LAYER"},
                              {2, "0"},
                              {62, "7"},
                              {6, "CONTINUOUS"},
                              {0, "LAYER"},
                              {2, "Holes"},
                              {62, "-1"},
                              {6, "DASHED2"},  // switched off: colour kept
                              {0, "LAYER"},
                              {2, "True"},
                              {62, "1"},
                              {420, "9109643"},  // (139, 0, 139) = colour 9
                              {0, "ENDTAB"},
                              {0, "ENDSEC"}});
  std::string entities = Pairs({{0, "POINT"},
                                {8, "holes"},  // by layer, any case
                                {0, "POINT"},
                                {8, "Holes"},
                                {62, "3"},
                                {6, "CENTER"},
                                {0, "POINT"},
                                {8, "True"},
                                {0, "POINT"},
                                {8, "0"},
                                {420, "16777215"},  // white
                                {0, "POINT"},
                                {8, "New"},
                                {62, "7"},
                                {6, "BYBLOCK"}});
  DxfDrawing d = Read(tables + DxfFile(entities));
  ASSERT_EQ(d.elements.size(), 5u);
  // The entity has neither colour nor line type, so both come from layer "Holes": index -1 counts
  // as 1, red, which is the engine's colour 2, and DASHED2 is line type 3.
  EXPECT_EQ(d.elements[0].colour, 2);
  EXPECT_EQ(d.elements[0].line_type, 3);
  // Values on the entity itself win over those of its layer, which has red and DASHED2.
  EXPECT_EQ(d.elements[1].colour, 3);
  EXPECT_EQ(d.elements[1].line_type, 7);
  EXPECT_EQ(d.elements[2].colour, 9);
  EXPECT_EQ(d.elements[3].colour, 8);
  EXPECT_EQ(d.elements[4].colour, 1);  // index 7 = the foreground colour
  // BYBLOCK outside a block has nothing to inherit from and comes out as line type 1, the same as
  // an unknown name.
  EXPECT_EQ(d.elements[4].line_type, 1);
  // Layers keep the order of the table, and one that only an entity names is added behind them.
  // "holes" must not make a fifth layer, as it is the table's "Holes" in another case.
  ASSERT_EQ(d.layers.size(), 4u);  // the table's three and the one only used
  EXPECT_EQ(d.layers[3].name, "New");
}

TEST(DxfReader, ColourTableRoundTrips) {
  // Writing a colour and reading it back must not change it, through the index and, where the
  // engine's colour has one, through the true colour. A negative true colour means there is none,
  // so that half is skipped.
  for (int colour = 1; colour <= 16; ++colour) {
    EXPECT_EQ(ColourFromAci(AciForColour(colour)), colour) << colour;
    if (TrueColourForColour(colour) >= 0) {
      EXPECT_EQ(ColourFromTrueColour(TrueColourForColour(colour)), colour) << colour;
    }
  }
  // Each of the eight line types must have a name that leads back to it alone. The names checked
  // after the loop are accepted on reading in addition, and an unknown one falls back to type 1.
  for (int line_type = 1; line_type <= 8; ++line_type) {
    EXPECT_EQ(LineTypeFromName(LineTypeName(line_type)), line_type) << line_type;
  }
  EXPECT_EQ(LineTypeFromName("HIDDEN"), 6);
  EXPECT_EQ(LineTypeFromName("PHANTOM2"), 5);
  EXPECT_EQ(LineTypeFromName("whatever"), 1);
}

// The code page is decided once for the file: its strings are UTF-8 when the whole file is
// valid UTF-8 and holds a character at U+2000 or above or is not valid CP932, whatever an older
// version's header says, and CP932 when a single-byte page is named over CP932 Japanese;
// otherwise the header holds. What no page reads is named in a warning and counted.
TEST(DxfReader, TextEncodingsOfTheFiles) {
  // Mixes kanji, ASCII digits and half-width katakana, so that both the one-byte and the two-byte
  // characters of CP932 are covered.
  const std::string japanese = "板厚12 ｶﾞｾｯﾄ";
  const std::string cp932 = platform::EncodeCp932(japanese).bytes;
  // Puts the bytes into the pair unchanged, in whatever encoding they are, so the file carries
  // exactly what the case lists.
  auto text = [](const std::string& bytes) {
    return Pairs({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, bytes}});
  };
  // An empty argument leaves its header variable out altogether, which is not the same as a
  // variable with an empty value.
  auto header = [](const std::string& version, const std::string& codepage) {
    std::string h;
    if (!version.empty()) h += Pairs({{9, "$ACADVER"}, {1, version}});
    if (!codepage.empty()) h += Pairs({{9, "$DWGCODEPAGE"}, {3, codepage}});
    return h;
  };
  const std::string read_as_utf8 = "ﾍｯﾀﾞｰの文字ｺｰﾄﾞは ANSI_932 ですが、文字列がすべて UTF-8";
  struct Case {
    std::string name;
    std::string header;
    std::vector<std::string> texts;  // bytes as written
    std::vector<std::string> read;   // what the reader gives
    std::string warning;             // part of a warning ("" = none)
    std::int64_t unread = 0;         // characters not read as written
  };
  // Half-width katakana in CP932 can happen to be valid UTF-8 ("ﾃｰ" is C3 B0, "ð"): beside
  // other CP932 text the file is not UTF-8, so it is read as CP932 too.
  const std::string te_bar = platform::EncodeCp932("ﾃｰ").bytes;
  // The version matters as well as the page: UTF-8 under ANSI_932 is worth a warning in an AC1015
  // file and passes silently in an AC1024 one. Unread characters are counted one by one: B8 D6 FF
  // leaves the lone FF and B0 E5 B0 the lone last byte, together 2. With an unknown page the count
  // covers guessed characters too, so "café" is shown in full and still counts 1.
  const std::vector<Case> cases = {
      {"ANSI_932 + CP932", header("AC1015", "ANSI_932"), {cp932}, {japanese}, ""},
      {"ANSI_932 + UTF-8", header("AC1015", "ANSI_932"), {japanese}, {japanese}, read_as_utf8},
      // A single-byte page declared holds, though its bytes read as CP932 too ("°" and "±" are
      // B0 and B1, half-width katakana there).
      {"ANSI_1252 + CP1252 signs",
       header("AC1018", "ANSI_1252"),
       {"45\xB0 \xB1"
        "0.1"},
       {"45° ±0.1"},
       ""},
      // Writers that name 1252 whatever they write: Japanese in CP932 reads as CP932, "2枚"
      // with it ("2–‡" in 1252), but Latin text whose accents pair up only with ASCII stays.
      {"ANSI_1252 + CP932 Japanese",
       header("AC1015", "ANSI_1252"),
       {platform::EncodeCp932("2枚").bytes, platform::EncodeCp932("ｸﾞﾗｳﾄ孔 φ60").bytes},
       {"2枚", "ｸﾞﾗｳﾄ孔 φ60"},
       "ﾍｯﾀﾞｰの文字ｺｰﾄﾞは ANSI_1252 ですが、文字列がすべて CP932 の日本語のため CP932"},
      {"ANSI_1252 + Latin text that pairs up as CP932",
       header("AC1015", "ANSI_1252"),
       {"\xE9l\xE9ment"},
       {"élément"},
       ""},
      {"ANSI_1252 + a byte 1252 has no character for",
       header("AC1015", "ANSI_1252"),
       {"2\x81"},
       {"2\uFFFD"},
       "文字列の 1 文字は文字ｺｰﾄﾞ ANSI_1252 で読めませんでした",
       1},
      {"ANSI_1251 + Cyrillic",
       header("AC1015", "ANSI_1251"),
       {"\xCF\xEB\xE8\xF2\xE0"},
       {"Плита"},
       ""},
      {"ANSI_1252 + UTF-8",
       header("AC1015", "ANSI_1252"),
       {japanese},
       {japanese},
       "ﾍｯﾀﾞｰの文字ｺｰﾄﾞは ANSI_1252 ですが"},
      {"no code page + UTF-8", header("AC1015", ""), {japanese}, {japanese}, ""},
      // The pages of Chinese and Korean; bytes no character of the page are named and lost.
      {"ANSI_936 + GBK", header("AC1015", "ANSI_936"), {"\xB8\xD6\xB0\xE5"}, {"钢板"}, ""},
      {"ANSI_949 + CP949", header("AC1015", "ANSI_949"), {"\xB0\xAD\xC6\xC7"}, {"강판"}, ""},
      {"ANSI_950 + Big5", header("AC1015", "ANSI_950"), {"\xBF\xFB\xAA\x4F"}, {"鋼板"}, ""},
      {"ANSI_936 + bytes no GBK character",
       header("AC1015", "ANSI_936"),
       {"\xB8\xD6\xFF", "\xB0\xE5\xB0"},
       {"钢\uFFFD", "板\uFFFD"},
       "文字列の 2 文字は文字ｺｰﾄﾞ ANSI_936 で読めませんでした",
       2},
      // A page nothing here decodes is named; what the guess took as Latin-1 is lost.
      {"DOS866 + CP932",
       header("AC1015", "DOS866"),
       {cp932},
       {japanese},
       "ﾍｯﾀﾞｰの文字ｺｰﾄﾞ DOS866 に対応していないため"},
      {"DOS866 + neither CP932 nor UTF-8",
       header("AC1015", "DOS866"),
       {"caf\xE9"},
       {"café"},
       "ﾍｯﾀﾞｰの文字ｺｰﾄﾞ DOS866 に対応していないため",
       1},
      {"no header + CP932", "", {cp932}, {japanese}, ""},
      {"R2010 + UTF-8", header("AC1024", "ANSI_932"), {japanese}, {japanese}, ""},
      {"R2010 + CP932 from a mislabelled writer", header("AC1024", ""), {cp932}, {japanese}, ""},
      {"ANSI_932, CP932 text that is valid UTF-8",
       header("AC1015", "ANSI_932"),
       {te_bar, cp932},
       {"ﾃｰ", japanese},
       ""},
      {"no code page, CP932 text that is valid UTF-8", "", {te_bar, cp932}, {"ﾃｰ", japanese}, ""},
      // "ﾃｽﾄｱ" is C3 BD C4 B1, "ýı" in UTF-8: read both ways, the header's page wins.
      {"CP932 half-width katakana pairs only",
       header("AC1015", "ANSI_932"),
       {platform::EncodeCp932("ﾃｽﾄｱ").bytes},
       {"ﾃｽﾄｱ"},
       ""},
      {"no code page, CP932 half-width katakana pairs only",
       "",
       {platform::EncodeCp932("ﾃｽﾄｱ").bytes},
       {"ﾃｽﾄｱ"},
       ""},
      // Level-2 kanji led by E0 or E1 are also three-byte UTF-8 for U+0800-U+1FFF, which no
      // Japanese text holds: "燿ア" is E0 A0 83 41, U+0803 "A".
      {"ANSI_932, CP932 level-2 kanji that are valid UTF-8",
       header("AC1015", "ANSI_932"),
       {platform::EncodeCp932("燿ア").bytes, platform::EncodeCp932("燿、").bytes},
       {"燿ア", "燿、"},
       ""},
      {"no code page, CP932 level-2 kanji that are valid UTF-8",
       "",
       {platform::EncodeCp932("燿ア").bytes},
       {"燿ア"},
       ""},
      // Two-byte UTF-8 alone that is no CP932 ("φ" is CF 86, "×" C3 97: a lead byte before "3").
      {"ANSI_932, UTF-8 whose only non-ASCII is φ and ×",
       header("AC1015", "ANSI_932"),
       {"φ12", "12×300"},
       {"φ12", "12×300"},
       read_as_utf8},
      {"ASCII escapes",
       "",
       {"\\U+677F\\U+539A12 \\U+FF76\\U+FF9E\\U+FF7E\\U+FF6F\\U+FF84"},
       {japanese},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string entities;
    // All texts of a case go into one file, because the encoding is decided for the file as a
    // whole and one string can settle the reading of another.
    for (const std::string& t : c.texts) entities += text(t);
    DxfReadReport report;
    DxfDrawing d = Read(DxfFile(entities, "", c.header), &report);
    std::vector<std::string> read;
    for (const DxfElement& e : d.elements) read.push_back(e.element.TextString());
    EXPECT_EQ(read, c.read);
    if (c.warning.empty()) {
      EXPECT_EQ(JoinWarnings(report), "");
    } else {
      // Exactly one warning, however many strings are affected: the message is about the file and
      // not about each text.
      ASSERT_EQ(report.warnings.size(), 1u) << JoinWarnings(report);
      EXPECT_NE(report.warnings[0].find(c.warning), std::string::npos) << report.warnings[0];
    }
    // Checked in every case, so a file that reads completely must report 0.
    EXPECT_EQ(report.unread_characters, c.unread);
  }
}

// What the warning counts as left out: the kinds the engine has no element for where they would
// show (the drawing, a block an insert places, once per block) and every entity of a paper-space
// layout but its viewports, the active one's (in the entities) and the others' (in their blocks).
TEST(DxfReader, LeftOutCountsWhatWouldShow) {
  // Builds a definition only; whether its content counts as shown depends on an insert that
  // reaches it, or on the block being a paper-space layout.
  const auto block = [](const std::string& name, const std::string& entities) {
    return Pairs({{0, "BLOCK"}, {2, name}, {10, "0"}, {20, "0"}}) + entities +
           Pairs({{0, "ENDBLK"}});
  };
  const auto insert = [](const std::string& name) {
    return Pairs({{0, "INSERT"}, {2, name}, {10, "5"}, {20, "5"}});
  };
  const std::string solid = Pairs({{0, "SOLID"}, {10, "0"}, {20, "0"}});
  const std::string line = Pairs({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
  // One POLYLINE with two vertices and its SEQEND. In a layout it has to count as a single
  // POLYLINE, without its vertices as further entries.
  const std::string polyline = Pairs({{0, "POLYLINE"},
                                      {66, "1"},
                                      {0, "VERTEX"},
                                      {10, "0"},
                                      {20, "0"},
                                      {0, "VERTEX"},
                                      {10, "1"},
                                      {20, "0"},
                                      {0, "SEQEND"}});
  const std::string paper = "ﾍﾟｰﾊﾟ空間の ";
  struct Case {
    const char* name;
    std::string entities;
    std::string blocks;
    std::map<std::string, std::int64_t> left_out;
  };
  // The counts differ by place. Two hatches of the drawing give 2, while a solid in a block placed
  // twice gives 1. In the other layout the INSERT of B counts as one entity of the paper space,
  // and the SOLID inside B is not counted, because nothing places B in the drawing itself.
  const Case cases[] = {
      {"arrowheads of a block nothing inserts", line, block("_ArchTick", solid + solid), {}},
      {"a placed block's solid, placed twice",
       insert("B") + insert("B"),
       block("B", solid + line),
       {{"SOLID", 1}}},
      {"a block placed inside a placed block",
       insert("OUTER"),
       block("INNER", solid) + block("OUTER", insert("INNER")),
       {{"SOLID", 1}}},
      {"hatches of the drawing", Pairs({{0, "HATCH"}, {0, "HATCH"}}), "", {{"HATCH", 2}}},
      {"another paper-space layout",
       line,
       block("*Paper_Space", "") + block("*Paper_Space0", line + polyline + insert("B")) +
           block("B", solid),
       {{paper + "LINE", 1}, {paper + "POLYLINE", 1}, {paper + "INSERT", 1}}},
      {"the active paper-space layout",
       Pairs({{0, "LINE"}, {67, "1"}, {11, "1"}}),
       "",
       {{paper + "LINE", 1}}},
      // A viewport is a layout's window onto the model: nothing of the drawing is in it.
      {"viewports of both layouts",
       line + Pairs({{0, "VIEWPORT"}, {67, "1"}, {10, "0"}, {20, "0"}}),
       block("*Paper_Space0", Pairs({{0, "VIEWPORT"}, {10, "0"}, {20, "0"}})),
       {}},
      {"a kind the engine has none for, in the active layout",
       Pairs({{0, "HATCH"}, {67, "1"}}),
       "",
       {{paper + "HATCH", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfReadReport report;
    Read(DxfFile(c.entities, c.blocks), &report);
    // The maps are compared whole, so a kind that should not be counted fails the case as much as
    // a wrong number does.
    EXPECT_EQ(report.unsupported, c.left_out);
    // The report has one line for each kind and not one for each entity. These lines go to
    // left_out, and the list of warnings has to stay empty.
    EXPECT_EQ(report.left_out.size(), c.left_out.size()) << JoinWarnings(report);
    EXPECT_TRUE(report.warnings.empty()) << JoinWarnings(report);
  }
}

// An entity colour no DXF index names takes its layer's colour, and the file says so; a colour
// that is not a number at all leaves the entity out as malformed.
TEST(DxfReader, ColoursOutOfRangeTakeTheLayersColourWithAWarning) {
  // The layer has the index 3, which is the engine's colour 3. No valid case expects that colour
  // except the one by layer, so a fallback can be told from a colour of the entity's own.
  const std::string tables = Pairs({{0, "SECTION"},
                                    {2, "TABLES"},
                                    {0, "TABLE"},
                                    {2, "LAYER"},
                                    {0, "LAYER"},
                                    {2, "Plates"},
                                    {62, "3"},
                                    {0, "ENDTAB"},
                                    {0, "ENDSEC"}});
  struct Case {
    std::string aci;
    int colour;  // -1: the entity is left out
    std::string warning;
  };
  // The values step over the limits of the integer types: 2147483648 and -2147483649 lie just
  // outside 32 bits, -9223372036854775808 is the smallest 64-bit value, whose absolute value does
  // not fit in 64 bits, and 1e20 is beyond them all. Each is still a number, so the line is kept
  // with its layer's colour; "red" is not, and the entity is dropped.
  const std::vector<Case> cases = {
      {"256", 3, ""},  // by layer
      {"-1", 2, ""},   // red, given negative
      {"300", 3, "色番号 300 が範囲外"},
      {"2147483648", 3, "色番号 2147483648 が範囲外"},
      {"-2147483649", 3, "が範囲外"},
      {"-9223372036854775808", 3, "が範囲外"},
      {"1e20", 3, "色番号 1e20 が範囲外"},
      {"red", -1, "整数ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aci);
    const std::string line = Pairs(
        {{0, "LINE"}, {8, "Plates"}, {62, c.aci}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    DxfReadReport report;
    DxfDrawing d = Read(tables + DxfFile(line), &report);
    if (c.colour < 0) {
      EXPECT_TRUE(d.elements.empty());
    } else {
      ASSERT_EQ(d.elements.size(), 1u);
      EXPECT_EQ(d.elements[0].colour, c.colour);
    }
    if (c.warning.empty()) {
      EXPECT_EQ(JoinWarnings(report), "");
    } else {
      EXPECT_TRUE(AnyWarningHas(report, c.warning)) << JoinWarnings(report);
    }
  }
}

TEST(DxfReader, DimensionsKeepTheirTextAndSubKind) {
  // The picture of the dimension: its line and its text. The MTEXT begins with the alignment code
  // \A1; that must not appear in the text that is read.
  std::string blocks = Pairs({{0, "BLOCK"},
                              {2, "*D1"},
                              {0, "LINE"},
                              {10, "0"},
                              {20, "-10"},
                              {11, "100"},
                              {21, "-10"},
                              {0, "MTEXT"},
                              {10, "50"},
                              {20, "-8"},
                              {40, "2.5"},
                              {1, "\\A1;100"},
                              {0, "ENDBLK"}});
  // Both dimensions share the block and the measured value 100 in group 42. In the text of group
  // 1, "<>" stands for that value: alone it gives "100" and sub-kind 1, while "PL-9 <>" gives
  // "PL-9 100" and sub-kind 2, the mark of a text of the user's own.
  std::string entities = Pairs({{0, "DIMENSION"},
                                {2, "*D1"},
                                {10, "0"},
                                {20, "-10"},
                                {11, "50"},
                                {21, "-8"},
                                {70, "1"},
                                {1, "<>"},
                                {42, "100"},
                                {13, "0"},
                                {23, "0"},
                                {14, "100"},
                                {24, "0"},
                                {0, "DIMENSION"},
                                {2, "*D1"},
                                {11, "50"},
                                {21, "-8"},
                                {1, "PL-9 <>"},
                                {42, "100"}});
  // The drawn block is found also where the entities come before the blocks.
  const std::string entities_first = "0\nSECTION\n2\nENTITIES\n" + entities +
                                     "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocks +
                                     "0\nENDSEC\n0\nEOF\n";
  // Both orders of the sections must give the same result, so a dimension cannot be tied to its
  // block before the whole file is read.
  for (const std::string& file : {DxfFile(entities, blocks), entities_first}) {
    DxfDrawing d = Read(file);
    // The line and text of *D1 do not appear as elements of the drawing; they belong to each
    // dimension as its parts. Otherwise the count would be higher than 2.
    ASSERT_EQ(d.elements.size(), 2u);
    const EngineElement& measured = d.elements[0].element;
    EXPECT_EQ(measured.Kind(), kKindDimension);
    EXPECT_EQ(measured.SubKind(), 1);
    EXPECT_EQ(measured.TextString(), "100");
    ExpectPoint(measured.Dimension()->text_point, 50, -8);
    ASSERT_EQ(measured.Dimension()->parts.size(), 2u);  // its block's line and text
    EXPECT_EQ(measured.Dimension()->parts[0].Kind(), kKindLine);
    EXPECT_EQ(measured.Dimension()->parts[1].TextString(), "100");
    const EngineElement& own = d.elements[1].element;
    EXPECT_EQ(own.SubKind(), 2);  // the user's own text
    EXPECT_EQ(own.TextString(), "PL-9 100");
  }
}

TEST(DxfReader, GroupsBecomeNestedGroupNamesOnImport) {
  // The handles A1 to A3 are what the groups refer to. The polyline has three vertices and is
  // open, so it becomes two elements under the one handle A3.
  std::string entities = Pairs({{0, "POINT"},
                                {5, "A1"},
                                {0, "LINE"},
                                {5, "A2"},
                                {11, "1"},
                                {0, "LWPOLYLINE"},
                                {5, "A3"},
                                {10, "0"},
                                {20, "0"},
                                {10, "1"},
                                {20, "0"},
                                {10, "1"},
                                {20, "1"}});
  // Group E, "Action,1", holds all three entities and the handle FFFF, which no entity has and
  // which must be passed over. Group F is unnamed, with 70 = 1 and the generated name "*A1", so
  // its description in group 300 serves as its name.
  std::string objects = Pairs({{0, "SECTION"},    {2, "OBJECTS"},
                               {0, "DICTIONARY"}, {5, "C"},
                               {3, "ACAD_GROUP"}, {350, "D"},
                               {0, "DICTIONARY"}, {5, "D"},
                               {3, "Action,1"},   {350, "E"},
                               {3, "*A1"},        {350, "F"},
                               {0, "GROUP"},      {5, "E"},
                               {70, "0"},         {340, "A1"},
                               {340, "A2"},       {340, "A3"},
                               {340, "FFFF"},     {0, "GROUP"},
                               {5, "F"},          {300, "PArea,1 [x],420,297"},
                               {70, "1"},         {340, "A1"},
                               {0, "ENDSEC"}});
  std::string file = DxfFile(entities);
  file.insert(file.rfind("0\nEOF"), objects);
  EngineDocument doc;
  DxfReadReport report = ImportDxf(file, doc);
  ASSERT_TRUE(report.ok) << report.error;
  // One point, one line and two sides of the polyline. The document numbers its elements from 1,
  // so the polyline's pieces are 3 and 4.
  ASSERT_EQ(doc.ElementCount(), 4);
  // The point is in both groups, and the one-member group comes before the three-member group,
  // although the file lists them the other way round. The order is part of the result: the names
  // run from the inner group to the outer.
  EXPECT_EQ(doc.GetElementGroupNames(1),
            (std::vector<std::string>{"PArea,1 [x],420,297", "Action,1"}));
  EXPECT_EQ(doc.GetElementGroupName(2, 0), "Action,1");
  EXPECT_EQ(doc.GetElementGroupName(4, 0), "Action,1");  // every piece of the polyline
  // Importing is how a document is opened, so it must leave neither a modified mark nor an undo
  // step behind.
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
}

// A group's whole name comes from the XRECORD in its extension dictionary; a record that is not
// hex or not UTF-8 leaves the GROUP's own name, with a warning.
TEST(DxfReader, AGroupsWholeNameComesFromItsExtensionDictionary) {
  const std::string entities = Pairs({{0, "POINT"}, {5, "A1"}, {10, "0"}, {20, "0"}});
  // The name is reached in steps: group E names its extension dictionary F between the 102 braces,
  // F's entry ZELVART_GROUP_NAME points to the XRECORD with handle 10, and its group 310 holds the
  // name as hex bytes. The GROUP's own description, "CArea1", is what remains when that fails.
  auto file = [&](const std::string& chunk) {
    return FileWithGroup(entities, "*A1",
                         {{102, "{ACAD_XDICTIONARY"},
                          {360, "F"},
                          {102, "}"},
                          {330, "D"},
                          {300, "CArea1"},
                          {70, "1"},
                          {340, "A1"}},
                         {{0, "DICTIONARY"},
                          {5, "F"},
                          {330, "E"},
                          {3, "ZELVART_GROUP_NAME"},
                          {360, "10"},
                          {0, "XRECORD"},
                          {5, "10"},
                          {330, "F"},
                          {100, "AcDbXrecord"},
                          {280, "1"},
                          {310, chunk}});
  };
  struct Case {
    std::string chunk;
    std::string name;
    bool warned;
  };
  // In the second case E6 9D BF is one character in three bytes, so the bytes have to be joined
  // before they are read as UTF-8. The three broken records fail at different steps: 13 digits do
  // not make whole bytes, "ZZ" is not a hex number, and FF never occurs in UTF-8.
  const std::vector<Case> cases = {
      {"434172656131246124", "CArea1$a$", false},  // the bytes of "CArea1$a$"
      {"43417265613124E69DBF24", "CArea1$板$", false},
      {"4341726561312", "CArea1", true},     // an odd digit out
      {"43417265613124ZZ", "CArea1", true},  // not hex
      {"4341726561FF", "CArea1", true},      // not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    EngineDocument doc;
    DxfReadReport report = ImportDxf(file(c.chunk), doc);
    // A broken record must not fail the import, in keeping with the rule that damage to one object
    // costs only that object's data.
    ASSERT_TRUE(report.ok) << report.error;
    EXPECT_EQ(doc.GetElementGroupName(1, 0), c.name);
    // Compared in both directions, so a good record that triggers the warning fails the test just
    // as a broken one that stays silent does.
    EXPECT_EQ(AnyWarningHas(report, "ｸﾞﾙｰﾌﾟ名のﾃﾞｰﾀが壊れている"), c.warned)
        << JoinWarnings(report);
  }
}

}  // namespace
}  // namespace zelvart::engine::io
