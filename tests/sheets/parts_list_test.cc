// Tests of the parts list: plate size and side-A angle, row order, the drawn pages (golden texts),
// the sketch in the last column, and the drawing as other programs read it.
#include "sheets/parts_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/io/dxf_writer.h"
#include "engine/io/ezdxf_runner.h"
#include "host/output_target.h"
#include "sheets_fixture.h"

namespace zelvart {
namespace {

// Checks the parts list from measuring to export: plate sizes and side-A angle, row order, the
// drawn page with its names and counters, the small sketch of each row, and the DXF file. Most
// tests add plates to the tally, group them, note the element count, draw, and then look only at
// elements with higher ids. Grouping has to come before drawing, because rows are made from part
// groups and not from single plates. A run that finishes raises the done message, so the tests of
// whole runs announce that box first.
constexpr double kPi = 3.14159265358979323846;

// The helpers take the element count read before a drawing call. Ids run on from there, so after +
// 1 is the first new element and ElementCount() the last.
class PartsListTest : public testing::SheetsTest {
 protected:
  // Texts the drawing gained after id `after`, in drawing order.
  std::vector<std::string> TextsAfter(std::int32_t after) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindText) out.push_back(el->TextString());
    }
    return out;
  }
  // A negative colour counts elements of every colour.
  int CountAfter(std::int32_t after, int kind, int colour = -1) {
    int n = 0;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != kind) continue;
      if (colour >= 0 && doc.GetAttributes(id)->Colour() != colour) continue;
      ++n;
    }
    return n;
  }
  // Bounding box of the lines added after `after`.
  struct Box {
    // Starts inside out, so the first end point sets all four limits. With no lines it stays that
    // way and the width comes out hugely negative.
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  };
  // Uses line end points only; arcs and texts do not widen the box, so it suits sketches of
  // straight-edged plates.
  Box LinesBox(std::int32_t after) {
    Box b;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (!el || el->Kind() != engine::kKindLine) continue;
      for (double x : {el->StartX(), el->EndX()})
        b.min_x = std::min(b.min_x, x), b.max_x = std::max(b.max_x, x);
      for (double y : {el->StartY(), el->EndY()})
        b.min_y = std::min(b.min_y, y), b.max_y = std::max(b.max_y, y);
    }
    return b;
  }
  void ExpectDone() { boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk); }
};

TEST_F(PartsListTest, PlateSizeAndSideAAngle) {
  const std::int32_t long_first = AddRect(0, 0, 300, 100);
  // The first edge runs down the short side, from (0, 100) to (0, 0), so side A cannot simply be
  // the first edge.
  const std::int32_t short_first = AddPolygon({{0, 100}, {0, 0}, {300, 0}, {300, 100}});
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  // The 300 x 100 rectangle turned by 30 degrees about its first corner; its sizes must come out
  // as if it lay flat.
  const std::int32_t turned = AddPolygon(
      {{0, 0}, {300 * c, 300 * s}, {300 * c - 100 * s, 300 * s + 100 * c}, {-100 * s, 100 * c}});
  const std::int32_t square = AddRect(0, 0, 100, 100);
  const std::int32_t disc = AddCircle({0, 0}, 50);
  const std::int32_t huge = AddRect(0, 0, 20000, 15000);  // beyond 10 m by 10 m
  struct Case {
    std::int32_t plate;
    double size_a, size_b, angle, net;
  };
  // An angle of -1 means it is not compared in the loop: a disc has no longest side, and
  // short_first is checked modulo pi below. The disc's net is its area over its 100 x 100 box, pi
  // / 4 = 78.5398 %.
  const Case cases[] = {{long_first, 300, 100, 0, 100},   {short_first, 300, 100, -1, 100},
                        {turned, 300, 100, kPi / 6, 100}, {square, 100, 100, 0, 100},
                        {disc, 100, 100, -1, 78.5398},    {huge, 20000, 15000, 0, 100}};
  for (const Case& k : cases) {
    // The call returns the angle and also writes SizeA, SizeB and NetPercent into the plate
    // record, so it must run before those fields are read.
    const double angle = ComputePlateSizeAndAngle(tally, k.plate);
    EXPECT_NEAR(Plate(k.plate).SizeA, k.size_a, 1e-6) << k.plate;
    EXPECT_NEAR(Plate(k.plate).SizeB, k.size_b, 1e-6) << k.plate;
    EXPECT_NEAR(Plate(k.plate).NetPercent, k.net, 1e-3) << k.plate;
    if (k.angle >= 0) {
      EXPECT_NEAR(angle, k.angle, 1e-9) << k.plate;
    }
  }
  // Drawn short edge first, side A lies along x either way (pi folds to 0 in the sketch).
  EXPECT_NEAR(std::fmod(ComputePlateSizeAndAngle(tally, short_first), kPi), 0, 1e-9);
  // Only six plates exist; an index outside the table gives 0.
  EXPECT_EQ(ComputePlateSizeAndAngle(tally, 99), 0);
}

TEST_F(PartsListTest, RowOrderByMaterialRankThicknessAndArea) {
  // The height is fixed at 10, so w alone decides the area that breaks ties.
  auto add = [&](const char* material, double thickness, double w) {
    testing::PlateSpec spec;
    spec.material = material;
    spec.thickness = thickness;
    return AddRect(0, 0, w, 10, spec);
  };
  add("SS400", 12, 100);      // 0
  add("SN490B", 12, 100);     // 1
  add("", 6, 100);            // 2: no material: after all others
  add("SS400", 9, 100);       // 3
  add("ＳＳ４００", 12, 50);  // 4: the same material in full width, smaller
  GroupEach();
  // The numbers are group indexes, equal here to the order of adding. SN490B comes first (1), then
  // SS400 by thickness: 9 (3), then the two of 12 with area 500 before 1000 (4, 0). The full-width
  // spelling must count as the same material, or plate 4 would not land between 3 and 0.
  EXPECT_EQ(PartsListRowOrder(tally), (std::vector<std::int32_t>{1, 3, 4, 0, 2}));
}

// Thicknesses with two decimals and a third material rank keep their place: the key is
// rank × 10000 + thickness × 10, not a text cut to four characters.
TEST_F(PartsListTest, RowKeysOfFractionalThicknesses) {
  auto add = [&](const char* material, double thickness) {
    testing::PlateSpec spec;
    spec.material = material;
    spec.thickness = thickness;
    return AddRect(0, 0, 100, 10, spec);
  };
  add("C", 12.25);  // rank 2
  add("A", 30);     // rank 0
  add("A", 12.25);  // rank 0
  add("B", 4.5);    // rank 1
  GroupEach();
  // Keys in order: 12.25 of A is 122.5, 30 of A is 300, 4.5 of B is 10045 and 12.25 of C is
  // 20122.5. The rank outweighs the thickness as long as thicknesses stay below 1000.
  EXPECT_EQ(PartsListRowOrder(tally), (std::vector<std::int32_t>{2, 1, 3, 0}));
}

// The golden page of a small fixed drawing.
TEST_F(PartsListTest, DrawsThePageOfASmallDrawing) {
  const std::int32_t g1 = AddRect(0, 0, 300, 100, {"G1", "SS400", 12, "PL12", 2});
  const std::int32_t g2 = AddRect(400, 0, 100, 50, {"G2", "SN490B", 9, "PL9", 3});
  const std::int32_t b1 = AddRect(600, 0, 200, 200, {"B1", "SS400", 6, "PL6", 1});
  const std::int32_t g1b = AddRect(0, 300, 300, 100, {"G1", "SS400", 12, "PL12", 1});
  AddInnerText(b1, {650, 100}, "note", 50);
  // Two plates in one group share a row, and their counts add up: 2 + 1 = 3 pieces. The groups are
  // added in another order than the rows are expected, so the page also proves the sorting.
  Group({g1, g1b});
  Group({g2});
  Group({b1});
  settings.project_name = "工事A ";
  settings.detail_number = "D-1";
  settings.supplier = "S社";
  settings.author = "A";
  // The blanks around the date are dropped on the page, while the trailing blank of the project
  // name is kept.
  settings.sheet_date = " 2026/01/05 ";
  settings.page_direction = "右";
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  const PartsListRun run = DrawPartsList(100, 50, tally, settings);
  ASSERT_TRUE(run.drawn);
  EXPECT_EQ(run.pages, 1);
  EXPECT_EQ(run.block_name, "Action,1");
  // The fields are the run number, the page width and height, and the page's lower left corner.
  EXPECT_EQ(run.print_area_name, "PArea,1,209.9,297,100,50");
  // The run used number 1 for its block and left 2 for the next.
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
  // Order matters here: heading, column titles, page number, then row by row, with the texts of a
  // sketch straight after their own row ("note" follows B1). The weights are rounded only for
  // printing: G2 weighs 100 x 50 x 9 x 7850 / 1e9 = 0.353, printed 0.4, and three of them 1.060,
  // printed 1.1.
  const std::vector<std::string> want = {"部品明細書",
                                         "工事名:工事A ",
                                         "明細番号:D-1",
                                         "発注先:S社",
                                         "作成:A",
                                         "日付:2026/01/05",
                                         "No",
                                         "部品名",
                                         "材質",
                                         "板厚",
                                         "寸法(AxB)",
                                         "枚数",
                                         "1枚重量(kg)",
                                         "全重量(kg)",
                                         "ネット(%)",
                                         "形状",
                                         "-1-",
                                         "1",
                                         "G2",
                                         "SN490B",
                                         "PL9",
                                         "100",
                                         "50",
                                         "3",
                                         "0.4",
                                         "1.1",
                                         "100.0",
                                         "2",
                                         "B1",
                                         "SS400",
                                         "PL6",
                                         "200",
                                         "200",
                                         "1",
                                         "1.9",
                                         "1.9",
                                         "100.0",
                                         "note",
                                         "3",
                                         "G1",
                                         "SS400",
                                         "PL12",
                                         "300",
                                         "100",
                                         "3",
                                         "2.8",
                                         "8.5",
                                         "100.0"};
  EXPECT_EQ(TextsAfter(before), want);
  // Frame 4, divider 1, grid 55, separators 9; three rectangle sketches of 4 lines.
  EXPECT_EQ(CountAfter(before, engine::kKindLine), 69 + 12);
  EXPECT_EQ(CountAfter(before, engine::kKindPoint), 1);
  // Row 1's number: right and middle aligned at (L + 9, T - 7.5), L = 110, T = 337.
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    // B1's piece count is also "1", but it is drawn later; the break below stops at the row
    // number.
    if (!el || el->Kind() != engine::kKindText || el->TextString() != "1") continue;
    const engine::EngineTextAttributes& ta = el->TextAttributes();
    EXPECT_DOUBLE_EQ(ta.X(), 119);
    EXPECT_DOUBLE_EQ(ta.Y(), 329.5);
    EXPECT_DOUBLE_EQ(ta.Height(), 3);
    EXPECT_DOUBLE_EQ(ta.Width(), 0.8);
    EXPECT_EQ(doc.GetAttributes(id)->Colour(), 7);
    break;
  }
  // The sketch text: 50 high in a plate fitted with f = 3 / 200.
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText && el->TextString() == "note") {
      EXPECT_NEAR(el->TextAttributes().Height(), 0.75, 1e-9);
      EXPECT_EQ(doc.GetAttributes(id)->Colour(), 8);
    }
  }
  // Everything lies in the output block; the point also in the print area item.
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const std::vector<std::string> names = doc.GetElementGroupNames(id);
    EXPECT_NE(std::find(names.begin(), names.end(), "Action,1"), names.end()) << id;
  }
  // The point is the last element drawn. Its first group is the print area item, and the loop
  // above has shown that it lies in the output block as well.
  EXPECT_EQ(doc.GetElementGroupName(doc.ElementCount(), 0), run.print_area_name);
  // A group left open would also take in whatever is drawn next.
  EXPECT_TRUE(doc.OpenGroups().empty());
  // The representatives carry their measured sizes.
  EXPECT_DOUBLE_EQ(Plate(g1).SizeA, 300);
  // Nothing in this test measures the plates itself, so the sizes can only come from the drawing
  // run.
  EXPECT_DOUBLE_EQ(Plate(g2).SizeB, 50);
}

TEST_F(PartsListTest, PagesFollowThePageDirection) {
  // One row more than a page holds: 54 rows fill the first page, so each run below needs two.
  for (int i = 0; i < 55; ++i) AddRect(0, 0, 100, 50, {"P" + std::to_string(i)});
  GroupEach();
  struct Case {
    const char* direction;
    double x, y;
    const char* name;
  };
  // With a second page the name also carries that page's corner: right adds the width (100 + 209.9
  // = 309.9), up adds the height (50 + 297 = 347), down subtracts it (50 - 297 = -247), and an
  // empty direction stays in place. In the last case x is written as 100.5 and the next x, 310.36,
  // as 310.4, while y becomes 50. The run number climbs because all runs share one counter.
  const Case cases[] = {
      {"右", 100, 50, "PArea,1,209.9,297,100,50,309.9,50"},
      {"上", 100, 50, "PArea,2,209.9,297,100,50,100,347"},
      {"下", 100, 50, "PArea,3,209.9,297,100,50,100,-247"},
      {"", 100, 50, "PArea,4,209.9,297,100,50,100,50"},
      {"右", 100.46, 50.46, "PArea,5,209.9,297,100.5,50,310.4,50"},
  };
  for (const Case& c : cases) {
    settings.page_direction = c.direction;
    ExpectDone();
    const std::int32_t before = doc.ElementCount();
    const PartsListRun run = DrawPartsList(c.x, c.y, tally, settings);
    EXPECT_EQ(run.pages, 2);
    EXPECT_EQ(run.print_area_name, c.name);
    // The last case also goes right, so x picks out the first one.
    if (std::string(c.direction) == "右" && c.x == 100) {
      // Row 55 opens page 2 in its first band.
      const std::vector<std::string> texts = TextsAfter(before);
      // The page number is drawn just before the rows of its page, so the next text is the number
      // of the page's first row.
      const auto at = std::find(texts.begin(), texts.end(), "-2-");
      ASSERT_NE(at, texts.end());
      EXPECT_EQ(*(at + 1), "55");
    }
  }
}

TEST_F(PartsListTest, NoPartGroupsIsReportedAndDrawsNothing) {
  boxes.Expect("警告", kNoPlatesMessage, ui::Answer::kOk);
  const std::int32_t before = doc.ElementCount();
  EXPECT_FALSE(DrawPartsList(0, 0, tally, settings).drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  // A refused run uses up no block number.
  EXPECT_EQ(Globals().OutputBlockCounter, 1);
}

TEST_F(PartsListTest, WithoutDrawingTargetSizesAreStillWritten) {
  const std::int32_t p = AddRect(0, 0, 100, 50, {"A"});
  GroupEach();
  // With this target the run still counts as drawn: it shows the done message, measures the plates
  // and takes a block number, but adds no elements.
  SetTarget("ｴｸｾﾙ");
  const std::int32_t before = doc.ElementCount();
  ExpectDone();
  EXPECT_TRUE(DrawPartsList(0, 0, tally, settings).drawn);
  EXPECT_EQ(doc.ElementCount(), before);
  EXPECT_DOUBLE_EQ(Plate(p).SizeA, 100);
  EXPECT_EQ(Globals().OutputBlockCounter, 2);
  EXPECT_TRUE(doc.OpenGroups().empty());
}

TEST_F(PartsListTest, SketchTurnsSideAAlongXWhenAsked) {
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const std::int32_t p = AddPolygon(
      {{0, 0}, {300 * c, 300 * s}, {300 * c - 100 * s, 300 * s + 100 * c}, {-100 * s, 100 * c}});
  GroupEach();
  // The sketch does not measure the angle itself; the caller passes it in, here pi / 6.
  const double angle = ComputePlateSizeAndAngle(tally, p);
  settings.rotate_part_sketch = true;
  std::int32_t before = doc.ElementCount();
  DrawPartsListSketch(doc, tally, p, angle, 500, 500, 1, MakeSketchContext(tally, settings));
  Box b = LinesBox(before);
  // Turned flat, the 300 x 100 plate is limited by its height: f = 3 / 100 = 0.03, so it is 9 wide
  // and 3 high, centred on the given point.
  EXPECT_NEAR(b.max_x - b.min_x, 9, 1e-6);
  EXPECT_NEAR(b.max_y - b.min_y, 3, 1e-6);
  EXPECT_NEAR((b.max_x + b.min_x) / 2, 500, 1e-6);
  settings.rotate_part_sketch = false;
  before = doc.ElementCount();
  DrawPartsListSketch(doc, tally, p, angle, 500, 500, 1, MakeSketchContext(tally, settings));
  b = LinesBox(before);
  EXPECT_NEAR(b.max_y - b.min_y, 3, 1e-6);  // the turned plate is taller than wide enough
  // Unturned, the plate's box is 309.8 x 236.6. The height is fitted to 3 and the width follows at
  // about 3.93, so the proportions must survive the scaling.
  EXPECT_NEAR((b.max_x - b.min_x) / (b.max_y - b.min_y), (300 * c + 100 * s) / (300 * s + 100 * c),
              1e-6);
  // A side-A angle from a + pi/2 beyond pi is folded: 1.25 pi turns like 0.25 pi.
  settings.rotate_part_sketch = true;
  const double r = std::sqrt(0.5);
  const std::int32_t q = AddPolygon(
      {{0, 0}, {200 * r, 200 * r}, {200 * r - 100 * r, 200 * r + 100 * r}, {-100 * r, 100 * r}});
  Group({q});
  before = doc.ElementCount();
  // The angle is passed by hand, since the test needs one beyond pi whatever the measuring would
  // return.
  DrawPartsListSketch(doc, tally, q, 1.25 * kPi, 0, 0, 1, MakeSketchContext(tally, settings));
  b = LinesBox(before);
  EXPECT_NEAR(b.max_x - b.min_x, 6, 1e-6);  // 200 x 100 laid flat, f = 0.03
  EXPECT_NEAR(b.max_y - b.min_y, 3, 1e-6);
}

TEST_F(PartsListTest, SketchInnerElementsHolesAndLooseLoops) {
  const std::int32_t p = AddRect(0, 0, 300, 100, {"A"});
  const std::int32_t hole = AddCircle({50, 50}, 10, {"", "", 0, "", 0, tally_testing::kBoltHole});
  // The hole is tied to the plate by index in HoleList, while inner elements are listed by their
  // document id.
  Plate(p).HoleList = {hole};
  const std::int32_t text = AddInnerText(p, {100, 20}, "X", 50);
  const std::int32_t gone = builder.Line({10, 10}, {20, 20}, 2);
  Plate(p).InnerElementIds.push_back(gone);
  // The id stays in the plate's list after the element is gone; the sketch has to skip it.
  doc.DeleteElement(gone);
  // This triangle is in none of the plate's lists, so the sketch can find it only by its position
  // inside the outline.
  const std::int32_t loose = AddPolygon({{200, 20}, {250, 20}, {225, 60}}, {"", "", 0, "", 0, 4});
  const std::int32_t cut =
      AddPolygon({{120, 60}, {160, 60}, {140, 90}}, {"", "", 0, "", 0, tally_testing::kCutout});
  AddPolygon({{400, 20}, {450, 20}, {425, 60}}, {"", "", 0, "", 0, 4});  // outside the plate
  (void)loose;
  (void)cut;
  Group({p});
  // With the category switched on, the cut-out triangle inside the plate is left out, so three
  // lines of colour 8 are expected below and not six.
  settings.use_cutout_colour = true;
  settings.cutout_colour = tally_testing::kCutout;
  const double angle = ComputePlateSizeAndAngle(tally, p);
  const std::int32_t before = doc.ElementCount();
  DrawPartsListSketch(doc, tally, p, angle, 0, 0, 1, MakeSketchContext(tally, settings));
  EXPECT_EQ(CountAfter(before, engine::kKindLine, 7), 4);  // outline
  // The circle counts as an arc: the engine has one kind for both.
  EXPECT_EQ(CountAfter(before, engine::kKindArc, 7), 1);   // bolt hole
  EXPECT_EQ(CountAfter(before, engine::kKindLine, 8), 3);  // the loose triangle inside
  ASSERT_EQ(CountAfter(before, engine::kKindText, 8), 1);
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el && el->Kind() == engine::kKindText) {
      EXPECT_NEAR(el->TextAttributes().Height(), 1.5, 1e-9);  // 50 x f
    }
  }
  (void)text;
  // Without the cut-out category the cut-out triangle is drawn too.
  settings.use_cutout_colour = false;
  const std::int32_t again = doc.ElementCount();
  DrawPartsListSketch(doc, tally, p, angle, 0, 0, 1, MakeSketchContext(tally, settings));
  // Three lines for each triangle inside. The deleted line and the triangle outside the plate must
  // still be missing.
  EXPECT_EQ(CountAfter(again, engine::kKindLine, 8), 6);
}

TEST_F(PartsListTest, SketchOfAnOutlineWithoutExtentDrawsNothing) {
  PlateRecord r;
  engine::EngineElement e;
  // A line from a point to itself: the outline has an element but no width or height, so no scale
  // can be worked out from it.
  e.Define(5, 5, 5, 5);
  r.Elements.Add(e);
  const std::int32_t p = AddRecord(std::move(r), {"Z"});
  Group({p});
  const std::int32_t before = doc.ElementCount();
  DrawPartsListSketch(doc, tally, p, 0, 0, 0, 1, MakeSketchContext(tally, settings));
  EXPECT_EQ(doc.ElementCount(), before);
}

// The drawn parts list as another program reads it: our DXF, audited by ezdxf.
TEST_F(PartsListTest, DxfExportPassesAnIndependentAudit) {
  ZELVART_REQUIRE_EZDXF();
  using engine::io::iotest::kPython;
  const std::int32_t p = AddRect(0, 0, 300, 100, {"G1", "SS400", 12, "PL12", 2});
  AddInnerText(p, {20, 20}, "孔 2-φ22", 10);
  AddCircle({900, 50}, 50, {"D1", "SS400", 9, "PL9", 4});
  GroupEach();
  settings.rotate_part_sketch = true;
  ExpectDone();
  DrawPartsList(0, -400, tally, settings);
  const std::string path = folder.path() + "/parts_list.dxf";
  // The temporary stream closes at the end of the statement, so the file is complete before Python
  // opens it. The script below is written the same way.
  std::ofstream(path, std::ios::binary) << engine::io::WriteDxf(doc);
  // Exit status 0 needs a clean audit and both texts in model space: the page title, which shows
  // that Japanese text survives the export, and 2.8, the weight of one G1 (300 x 100 x 12 x 7850 /
  // 1e9 = 2.826).
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "texts = [e.dxf.text for e in doc.modelspace().query('TEXT')]\n"
      "ok = not auditor.has_errors and '部品明細書' in texts and '2.8' in texts\n"
      "sys.exit(0 if ok else 1)\n";
  const std::string script_path = folder.path() + "/audit.py";
  std::ofstream(script_path) << script;
  EXPECT_EQ(std::system((std::string(kPython) + " " + script_path + " " + path).c_str()), 0);
}

}  // namespace
}  // namespace zelvart
