// Tests for the document: ids, walk, attributes, groups, signs, area marking, layers and
// transforms. The undo journal's are in journal_test.cc.
#include "engine/document.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/enty_set.h"
#include "engine/shapes.h"
#include "engine/text_format.h"
#include "engine/walk.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

using shapes::Arc;
using shapes::Line;
using shapes::Pt;
using shapes::Text;

// Layer 0 lets the document file the element on its current layer, so tests using these attributes
// need no layer of their own; colour 3 is the value read back below.
const EngineAttributes kAttrs = MakeAttributes(0, 3, 1, 1, 0);

// Ids start at 1 and rise by one with every accepted element. 0 means "no element": it is the
// answer of an empty drawing and of a refused add.
TEST(DocumentTableTest, IdsOnlyGrowAndDeletedIdsStayDead) {
  EngineDocument doc("C:\\図面\\Plan A.DXF");
  EXPECT_EQ(doc.FilePath(), "C:\\図面\\Plan A.DXF");
  EXPECT_EQ(doc.FirstElementId(), 0);
  EXPECT_EQ(doc.AddElement(Line(0, 0, 1, 0), kAttrs), 1);
  EXPECT_EQ(doc.AddElement(Pt(5, 5), kAttrs), 2);
  EXPECT_EQ(Text("板", 0, 0, 5).AddTo(doc, kAttrs), 3);
  EXPECT_EQ(doc.AddElement(EngineElement(), kAttrs), 0);               // empty element refused
  EXPECT_EQ(doc.AddElement(Pt(0, 0), MakeAttributes(9, 1, 1, 1)), 0);  // no layer 9
  EXPECT_TRUE(doc.DeleteElement(2));
  EXPECT_FALSE(doc.DeleteElement(2));
  // The two refused adds used up no id either: the text got 3, so this point gets 4.
  EXPECT_EQ(doc.AddElement(Pt(6, 6), kAttrs), 4);  // id 2 is not reused
  // ElementCount is also the highest id handed out and includes the dead id 2, hence 4;
  // LiveElementCount leaves it out, hence 3.
  EXPECT_EQ(doc.ElementCount(), 4);
  EXPECT_EQ(doc.LiveElementCount(), 3);
  EXPECT_EQ(Walk(doc), (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_FALSE(doc.IsElementAlive(2));
  EXPECT_FALSE(doc.GetElement(2).has_value());
  EXPECT_FALSE(doc.GetElement(0).has_value());
  EXPECT_FALSE(doc.GetElement(99).has_value());
  EXPECT_FALSE(doc.GetTextAttributes(0).has_value());
  EXPECT_FALSE(doc.GetTextAttributes(1).has_value());  // a line
  EXPECT_EQ(doc.GetTextAttributes(3)->Text(), "板");

  // GetElement hands out a copy; so does Define(doc, id).
  EngineElement copy = *doc.GetElement(1);
  copy.SetEndX(50);
  EXPECT_EQ(doc.GetElement(1)->EndX(), 1.0);
  EngineElement defined = MakeElement(9, 9);
  EXPECT_TRUE(defined.Define(doc, 3));
  EXPECT_EQ(defined.TextString(), "板");
  // A failed Define must not leave the old content behind: the element still held the text of id
  // 3, and asking for the dead id 2 empties it.
  EXPECT_FALSE(defined.Define(doc, 2));
  EXPECT_TRUE(defined.IsEmpty());

  // Layer 0 in the attributes means the current layer; the kind is filled in.
  const EngineAttributes a = *doc.GetAttributes(3);
  EXPECT_EQ(a.Layer(), doc.CurrentLayer());
  EXPECT_EQ(a.Colour(), 3);
  EXPECT_EQ(a.Kind(), kKindText);
  EXPECT_TRUE(doc.IsModified());
}

// After a copy, edits on one side must not show on the other, wherever the element is stored: the
// test changes id 1 at the start and id 4500 far behind it.
TEST(DocumentTableTest, CopiesAreIndependentAcrossManyElements) {
  EngineDocument doc("a.zrw");
  doc.BeginGroup("G");
  // The loop gives element i the id i + 1, so id 4999 lies at x = 4998, which is the value checked
  // below.
  for (int i = 0; i < 5000; ++i) doc.AddElement(Pt(i, 0), kAttrs);  // more than one chunk
  doc.EndGroup("G");
  EngineDocument copy = doc;
  copy.DeleteElement(4500);
  copy.ReplaceElement(1, Pt(-1, -1), kAttrs);
  EXPECT_TRUE(doc.IsElementAlive(4500));
  EXPECT_EQ(doc.GetElement(1)->X(), 0.0);
  EXPECT_EQ(copy.GetElement(4999)->X(), 4998.0);
  EXPECT_EQ(copy.GetElementGroupName(4999, 0), "G");
  EXPECT_EQ(copy.LiveElementCount(), 4999);
  // Assignment takes over the whole state, deletions included: id 4500, alive here until now, is
  // dead afterwards as it is in the copy.
  doc = copy;
  EXPECT_FALSE(doc.IsElementAlive(4500));
}

// Replacing swaps the geometry and the given attributes under the same id; the groups and signs
// belong to the id and stay. Both are therefore set before the replacement.
TEST(DocumentTableTest, ReplaceKeepsIdGroupsAndSigns) {
  EngineDocument doc;
  const int layer2 = doc.AddLayer("M2-0");
  doc.BeginGroup("G");
  const std::int32_t id = doc.AddElement(Line(0, 0, 1, 0), MakeAttributes(layer2, 1, 1, 1));
  doc.EndGroup("G");
  doc.SetEntySign(id, 1, true);
  // Layer 0 keeps the element's layer; the colour changes.
  ASSERT_TRUE(doc.ReplaceElement(id, Arc(0, 0, 1, 0, 1), MakeAttributes(0, 7, 2, 1)));
  EXPECT_EQ(doc.GetElement(id)->Kind(), kKindArc);
  EXPECT_EQ(doc.GetAttributes(id)->Layer(), layer2);
  EXPECT_EQ(doc.GetAttributes(id)->Colour(), 7);
  EXPECT_EQ(doc.GetAttributes(id)->Kind(), kKindArc);
  EXPECT_EQ(doc.GetElementGroupName(id, 0), "G");
  EXPECT_TRUE(doc.GetEntySign(id, 1));
  // An empty element and an id never handed out are both refused.
  EXPECT_FALSE(doc.ReplaceElement(id, EngineElement(), kAttrs));
  EXPECT_FALSE(doc.ReplaceElement(77, Pt(0, 0), kAttrs));

  // ReplaceIn: geometry only, kinds must match.
  EXPECT_EQ(Arc(1, 1, 2, 0, 1).ReplaceIn(doc, id), 1);
  EXPECT_EQ(doc.GetAttributes(id)->Colour(), 7);
  // Id is an arc since the replacement above, so a line does not match its kind and the answer is
  // 0 instead of 1.
  EXPECT_EQ(Line(0, 0, 1, 1).ReplaceIn(doc, id), 0);

  // Text attributes: new text and size, anchor / alignment / angle / font kept.
  EngineTextAttributes ta;
  ta.SetX(100);
  ta.SetY(100);
  ta.SetHeight(4);
  ta.SetAngle(1.0);
  ta.SetFormat(MakeTextFormat(1, 1, 0));
  EngineElement text;
  text.Define(ta, "OLD", 2);
  const std::int32_t tid = doc.AddElement(text, kAttrs);
  // The edit starts from the text's own attributes, so the angle and format it carries are the
  // stored ones; the text, height, width and x are then changed on top.
  EngineTextAttributes edit = *doc.GetTextAttributes(tid);
  edit.SetText("NEW TEXT");
  edit.SetHeight(8);
  edit.SetWidth(0.5);
  edit.SetX(-1);  // ignored
  ASSERT_TRUE(doc.ReplaceElement(tid, edit, *doc.GetAttributes(tid)));
  const EngineElement now = *doc.GetElement(tid);
  EXPECT_EQ(now.TextString(), "NEW TEXT");
  EXPECT_EQ(now.TextAttributes().Height(), 8.0);
  EXPECT_EQ(now.TextAttributes().Width(), 0.5);
  EXPECT_EQ(now.TextAttributes().X(), 100.0);
  EXPECT_EQ(now.TextAttributes().Angle(), 1.0);
  EXPECT_EQ(now.TextAttributes().Format(), MakeTextFormat(1, 1, 0));
  // The font index came from the Define call that made the text. The edited attributes are given
  // no font, so the replacement has to carry it over from the old element.
  EXPECT_EQ(now.FontIndex(), 2);
  EXPECT_FALSE(doc.ReplaceElement(id, edit, kAttrs));  // not a text
}

TEST(DocumentGroupTest, NestedGroupsAndLongNames) {
  EngineDocument doc;
  // Group names serve as data records, so they must survive unchanged at any length and with any
  // characters: this one grows past 64 KiB and holds commas, quotes, brackets and dollar signs.
  std::string csv = "CArea3$工事名$2026/12/12$";
  while (csv.size() < 64 * 1024) csv += "A-1,PL-9,板厚 12,\"x\",[1],1200,$";
  const std::string parea = "PArea,3 [A-1],420,297,1000,0,1500,0";
  doc.BeginGroup("Action,3");
  // An element joins the groups open at the moment it is added. This line comes before the inner
  // group opens, so it belongs to the outer one alone.
  const std::int32_t outer = doc.AddElement(Line(0, 0, 1, 1), kAttrs);
  doc.BeginGroup(parea);
  const std::int32_t p = doc.AddElement(Pt(1000, 0), kAttrs);
  doc.EndGroup(parea);
  doc.BeginGroup("Empty");  // a group without elements leaves nothing
  doc.EndGroup("Empty");
  doc.BeginGroup(csv);
  const std::int32_t c = doc.AddElement(Pt(0, 0), kAttrs);
  doc.EndGroup(csv);
  doc.EndGroup("Action,3");
  doc.EndGroup("never opened");  // ignored
  const std::int32_t loose = doc.AddElement(Pt(0, 0), kAttrs);

  // Index 0 is the innermost group and higher indexes go outwards. An index past the last group,
  // or a negative one, gives an empty name, so a caller can count up until the name is empty.
  EXPECT_EQ(doc.GetElementGroupName(outer, 0), "Action,3");
  EXPECT_EQ(doc.GetElementGroupName(outer, 1), "");
  EXPECT_EQ(doc.GetElementGroupName(p, 0), parea);
  EXPECT_EQ(doc.GetElementGroupName(p, 1), "Action,3");
  EXPECT_EQ(doc.GetElementGroupName(p, 2), "");
  EXPECT_EQ(doc.GetElementGroupName(c, 0), csv);
  EXPECT_EQ(doc.GetElementGroupName(loose, 0), "");
  EXPECT_EQ(doc.GetElementGroupName(p, -1), "");
  EXPECT_TRUE(doc.OpenGroups().empty());
  EXPECT_EQ(doc.GetElementGroupNames(p), (std::vector<std::string>{parea, "Action,3"}));

  // Ending an outer group while an inner one of another name is open closes only the outer.
  doc.BeginGroup("A");
  doc.BeginGroup("B");
  doc.EndGroup("A");
  const std::int32_t b = doc.AddElement(Pt(0, 0), kAttrs);
  EXPECT_EQ(doc.GetElementGroupNames(b), std::vector<std::string>{"B"});
  doc.EndGroup("B");

  doc.DeleteElement(p);
  // A deleted element no longer answers with its group names.
  EXPECT_EQ(doc.GetElementGroupName(p, 0), "");
  // Names can also be set directly, without opening a group. The list runs from the innermost
  // outwards, matching the index of GetElementGroupName, so index 1 is the outer name.
  ASSERT_TRUE(doc.SetElementGroupNames(loose, {"inner", "outer"}));
  EXPECT_EQ(doc.GetElementGroupName(loose, 1), "outer");
}

TEST(DocumentSignTest, SignsAndGathering) {
  EngineDocument doc;
  for (int i = 0; i < 5; ++i) doc.AddElement(Pt(i, 0), kAttrs);
  doc.SetEntySign(2, 1, true);
  doc.SetEntySign(4, 1, true);
  // Sign numbers are independent of one another: element 4 carries both 0 and 1, and gathering
  // sign 1 lists it once.
  doc.SetEntySign(4, 0, true);
  EXPECT_FALSE(doc.SetEntySign(9, 1, true));
  // 32 is not a valid sign number, so the call is refused although element 1 exists.
  EXPECT_FALSE(doc.SetEntySign(1, 32, true));
  EXPECT_EQ(doc.GatherSignedEntys(1).Ids(), (std::vector<std::int32_t>{2, 4}));
  doc.DeleteElement(4);
  // Deleting a signed element takes it out of the gathered set; no clearing is needed first.
  EXPECT_EQ(doc.GatherSignedEntys(1).Ids(), std::vector<std::int32_t>{2});
  doc.AllClearEntySign(1);
  EXPECT_EQ(doc.GatherSignedEntys(1).Count(), 0);
  EXPECT_TRUE(doc.GetEntySign(2, 1) == false);
}

// A small drawing for area marking; returns the ids by name.
struct AreaDrawing {
  EngineDocument doc;
  std::int32_t inside_line, crossing_line, outside_line, inside_arc, bulging_arc, point_on_edge,
      inside_text, long_text, full_circle, concave_notch_line;
  // The order of the adds matters: gathered ids come out ascending, and the expected lists in the
  // tests name the members in this same order.
  AreaDrawing() {
    inside_line = doc.AddElement(Line(1, 1, 5, 5), kAttrs);
    // Starts inside the window 0..10 and ends at x = 15, so it meets the right edge at (10, 5).
    crossing_line = doc.AddElement(Line(5, 5, 15, 5), kAttrs);
    outside_line = doc.AddElement(Line(20, 20, 30, 30), kAttrs);
    // The upper half of a circle round (5, 5) with radius 2: it runs from (7, 5) over (5, 7) to
    // (3, 5) and stays inside the window.
    inside_arc = doc.AddElement(Arc(5, 5, 2, 0, kPi), kAttrs);
    // Ends inside the window, but the arc bulges below y = 0.
    bulging_arc = doc.AddElement(Arc(5, 1, 2, kPi, kPi), kAttrs);
    point_on_edge = doc.AddElement(Pt(10, 3), kAttrs);
    inside_text = doc.AddElement(Text("AB", 2, 7, 1), kAttrs);
    long_text = doc.AddElement(Text("ABCDEFGHIJKLMNOP", 2, 8, 2), kAttrs);  // 16 long
    full_circle = doc.AddElement(Arc(3, 3, 1, 0, 2 * kPi), kAttrs);
    concave_notch_line = doc.AddElement(Line(0.5, 9, 9.5, 9), kAttrs);
  }
};

// Marks with sign 1 and returns the marked elements. Two points act as a fence that marks what it
// meets; three or more act as a window that marks what lies wholly inside. In the mask, bit k - 1
// admits kind k, so the default lets kinds 1 to 7 through.
EngineEntySet Marked(EngineDocument& doc, std::vector<Vec2> pts, std::int32_t mask = 0x4000007F) {
  EngineDoubleList xs, ys;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    xs.SetItem(static_cast<std::int32_t>(i), pts[i].x);
    ys.SetItem(static_cast<std::int32_t>(i), pts[i].y);
  }
  // Signs stay on the elements between calls; without this the result would also hold what an
  // earlier area marked.
  doc.AllClearEntySign(1);
  doc.SignEntysInArea(static_cast<int>(pts.size()), xs, ys, 1, true, 2, mask);
  return doc.GatherSignedEntys(1);
}

TEST(DocumentAreaTest, WindowMarksElementsWhollyInside) {
  AreaDrawing d;
  // Window 0..10 x 0..10 given as a closed 5-point list (first point repeated).
  const EngineEntySet in = Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // Left out are the crossing line (to x = 15), the line outside, the bulging arc (down to y = -1)
  // and the long text (from x = 2 to 18). The point at (10, 3) shows that the edge itself counts
  // as inside.
  EXPECT_EQ(in.Ids(),
            (std::vector<std::int32_t>{d.inside_line, d.inside_arc, d.point_on_edge, d.inside_text,
                                       d.full_circle, d.concave_notch_line}));
  // The same window without the repeated point, corners in clockwise order.
  EXPECT_EQ(Marked(d.doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}).Ids(), in.Ids());
  // A concave window: the notch from the top cuts the long line at y = 9 out.
  const EngineEntySet notch =
      Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 8.5}, {4, 10}, {0, 10}});
  // At y = 9 the notch is open from about x = 4.67 to 5.33. The line from 0.5 to 9.5 has both ends
  // inside, so testing its ends alone would wrongly keep it.
  EXPECT_FALSE(notch.Contains(d.concave_notch_line));
  EXPECT_TRUE(notch.Contains(d.inside_line));
  // Kind mask 0x6F leaves out free curves (bit 4 = kind 5); 0x40000000 alone marks nothing.
  EngineSplineData curve;
  curve.control_points = {{1, 1}, {2, 3}, {3, 1}, {4, 2}};
  EngineElement spline;
  ASSERT_TRUE(spline.DefineSpline(curve));
  const std::int32_t sid = d.doc.AddElement(spline, kAttrs);
  EXPECT_TRUE(Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}).Contains(sid));
  EXPECT_FALSE(Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0x4000006F).Contains(sid));
  EXPECT_EQ(Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0x40000000).Count(), 0);
  // Dead elements are never marked.
  d.doc.DeleteElement(d.inside_line);
  EXPECT_FALSE(Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}).Contains(d.inside_line));
}

// A fence needs only a touch. At x = 10 it meets the crossing line at y = 5, the point at y = 3
// and the long text, which runs from x = 2 to 18; what ends left of it stays unmarked.
TEST(DocumentAreaTest, FenceMarksElementsMeetingTheSegment) {
  AreaDrawing d;
  // Right edge of the window: x = 10 from y = 0 to y = 10.
  EXPECT_EQ(Marked(d.doc, {{10, 0}, {10, 10}}).Ids(),
            (std::vector<std::int32_t>{d.crossing_line, d.point_on_edge, d.long_text}));
  // Bottom edge: only the bulging arc reaches below y = 0... it touches y = -1, so the fence
  // at y = -0.5 crosses it.
  EXPECT_EQ(Marked(d.doc, {{0, -0.5}, {10, -0.5}}).Ids(), std::vector<std::int32_t>{d.bulging_arc});
  // Lists still holding a window's five points: count 1 reads only the first two (an edge).
  {
    EngineDoubleList wx, wy;
    const Vec2 window[5] = {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}};
    for (int i = 0; i < 5; ++i) {
      wx.SetItem(i, window[i].x);
      wy.SetItem(i, window[i].y);
    }
    d.doc.AllClearEntySign(1);
    // The return value counts the elements met, the same three as with the two-point fence above.
    EXPECT_EQ(d.doc.SignEntysInArea(1, wx, wy, 1, true, 1, 0x4000006F), 3);
    EXPECT_TRUE(d.doc.GetEntySign(d.crossing_line, 1));
    // This line lies inside the five-point window but away from its first edge, so a sign here
    // would mean that more than two points were read.
    EXPECT_FALSE(d.doc.GetEntySign(d.inside_line, 1));
  }
  // A fence with one point marks nothing; the on flag false clears.
  EXPECT_EQ(Marked(d.doc, {{10, 0}}).Count(), 0);
  EngineDoubleList xs, ys;
  xs.SetItem(0, 10);
  ys.SetItem(0, 0);
  xs.SetItem(1, 10);
  ys.SetItem(1, 10);
  d.doc.AllClearEntySign(1);
  d.doc.SetEntySign(d.crossing_line, 1, true);
  // With the flag false the result still counts the elements met, not the signs removed: 3,
  // although only the crossing line carried the sign.
  EXPECT_EQ(d.doc.SignEntysInArea(2, xs, ys, 1, false, 1, 0x4000006F), 3);
  EXPECT_FALSE(d.doc.GetEntySign(d.crossing_line, 1));
}

TEST(DocumentLayerTest, LayersAndLayerGroups) {
  EngineDocument doc;
  EXPECT_EQ(doc.LayerCount(), 1);
  EXPECT_EQ(doc.LayerGroupCount(), 1);
  const int g2 = doc.AddLayerGroup("図枠");
  // From here on, index 0 in the layer group calls means this group, and new layers go into it.
  ASSERT_TRUE(doc.SelectLayerGroup(g2, 0));
  EXPECT_EQ(doc.GetLayerGroupName(0), "図枠");
  const int m20 = doc.AddLayer("M2-0");
  EXPECT_EQ(doc.LayerGroupOf(m20), g2);  // new layers join the current group
  EXPECT_EQ(doc.GetLayerName(m20, 0), "M2-0");
  EXPECT_EQ(doc.FindLayer("M2-0"), m20);
  EXPECT_EQ(doc.FindLayer("m2-0"), 0);  // exact comparison
  EXPECT_EQ(doc.AddLayer(""), 0);
  EXPECT_EQ(doc.GetLayerName(99), "");
  // Group 1 is the one the document starts with; group 9 does not exist, so the next call is
  // refused.
  EXPECT_TRUE(doc.SetLayerGroupOf(m20, 1));
  EXPECT_FALSE(doc.SetLayerGroupOf(m20, 9));
  // The count grows with each pass, which keeps the names different. ASSERT_NE leaves the test
  // when an add is refused; otherwise the count would stand still and the loop would not end.
  while (doc.LayerCount() < EngineDocument::kMaxLayers) {
    ASSERT_NE(doc.AddLayer("L" + std::to_string(doc.LayerCount())), 0);
  }
  EXPECT_EQ(doc.AddLayer("one too many"), 0);

  // Layer groups are copies; UpdateLayerGroup writes them back.
  EngineLayerGroup g = doc.GetLayerGroup(0);
  EXPECT_EQ(g.Index(), g2);
  g.SetScaleX(1.0 / 50);
  g.SetScaleY(1.0 / 50);
  g.SetOriginX(100);
  EXPECT_EQ(doc.GetLayerGroup(g2).ScaleX(), 1.0);  // not yet written
  ASSERT_TRUE(doc.UpdateLayerGroup(g, 0x40000, 0));
  EXPECT_DOUBLE_EQ(1 / doc.GetLayerGroup(0).ScaleX(), 50.0);
  // The offset follows from origin and scale: -100 * 1/50 = -2.
  EXPECT_DOUBLE_EQ(doc.GetLayerGroup(0).OffsetX(), -2.0);
  EngineLayerGroup bad = g;
  bad.SetScaleX(0);
  EXPECT_FALSE(doc.UpdateLayerGroup(bad));
  EXPECT_EQ(doc.FindLayerGroup("図枠"), g2);
  EXPECT_EQ(doc.FindLayerGroup("none"), 0);
}

TEST(DocumentTransformTest, MoveAndCopyKeepGroupsAndAttributes) {
  EngineDocument doc;
  doc.BeginGroup("Action,1");
  const std::int32_t line = doc.AddElement(Line(0, 0, 10, 0), MakeAttributes(0, 5, 2, 1));
  const std::int32_t text = doc.AddElement(Text("A", 0, 0, 10), kAttrs);
  doc.EndGroup("Action,1");
  // Left open on purpose: a copy takes the groups of its source and must not join the group open
  // at the time.
  doc.BeginGroup("open while copying");
  // The right-hand factor acts first: the line's end (10, 0) is turned to (0, 10), then shifted to
  // (100, 60). The other order would give another point.
  const EngineMatrix m = EngineMatrix::Translation(100, 50) * EngineMatrix::Rotation(kPi / 2);

  const std::vector<std::int32_t> copies =
      TransformElements(doc, EngineEntySet({line, text}), m, -1);
  ASSERT_EQ(copies.size(), 2u);
  // Two sources and two copies: the mode -1 adds new elements, while -2 below moves the sources.
  EXPECT_EQ(doc.ElementCount(), 4);
  EXPECT_EQ(doc.GetElement(line)->EndX(), 10.0);  // the source stays
  const EngineElement copy = *doc.GetElement(copies[0]);
  EXPECT_NEAR(copy.EndX(), 100.0, 1e-12);
  EXPECT_NEAR(copy.EndY(), 60.0, 1e-12);
  EXPECT_EQ(doc.GetAttributes(copies[0])->Colour(), 5);
  EXPECT_EQ(doc.GetElementGroupNames(copies[0]), std::vector<std::string>{"Action,1"});
  EXPECT_NEAR(doc.GetTextAttributes(copies[1])->Angle(), kPi / 2, 1e-12);

  // Move: same ids, no new element.
  const std::vector<std::int32_t> moved =
      TransformElements(doc, EngineEntySet({line}), EngineMatrix::Translation(0, 5), -2);
  EXPECT_EQ(moved, std::vector<std::int32_t>{line});
  EXPECT_EQ(doc.ElementCount(), 4);
  EXPECT_EQ(doc.GetElement(line)->StartY(), 5.0);
  EXPECT_EQ(doc.GetElementGroupName(line, 0), "Action,1");

  // Into another drawing: a move deletes here and adds there.
  EngineDocument other;
  const std::vector<std::int32_t> there =
      TransformElements(doc, EngineEntySet({text, 99}), EngineMatrix(), -2, &other);
  // Id 99 does not exist and is skipped. The text gets the first id of the other drawing, 1, not
  // the one it had here.
  EXPECT_EQ(there, std::vector<std::int32_t>{1});
  EXPECT_FALSE(doc.IsElementAlive(text));
  EXPECT_EQ(other.GetElementGroupName(1, 0), "Action,1");
  // Mode 0 neither copies nor moves, and returns no ids.
  EXPECT_TRUE(TransformElements(doc, EngineEntySet({line}), m, 0).empty());
}

// The revision moves with every change of the drawing, undo and redo included, to a value it
// never had (an undo does not take it back to the revision before the edit), and with nothing
// that leaves the drawing as it was.
TEST(DocumentRevisionTest, MovesWithEveryChangeAndOnlyThen) {
  EngineDocument doc;
  const std::int32_t line = doc.AddElement(Line(0, 0, 10, 0), kAttrs);
  const std::int32_t text = Text("PL-9", 0, 0, 5).AddTo(doc, kAttrs);
  // Closes the setup as a step of its own, so the undo in the table takes back the edits made
  // there and leaves the line and text in place.
  doc.CommitEdit();
  struct Case {
    const char* what;
    std::function<void(EngineDocument&)> op;
    bool moves;
  };
  // The cases share one document and run in this order, each building on the last. "same group
  // names" needs the names set just before, "delete a dead id" needs the deletion, and "layer into
  // group" needs the layer 2 and group 2 added by the two cases above it. Moving a case can turn a
  // change into a no-op.
  const Case kCases[] = {
      {"add", [](EngineDocument& d) { d.AddElement(Pt(1, 1), kAttrs); }, true},
      {"replace", [&](EngineDocument& d) { d.ReplaceElement(line, Line(0, 0, 5, 0), kAttrs); },
       true},
      {"replace geometry", [&](EngineDocument& d) { d.ReplaceGeometry(line, Line(0, 0, 6, 0)); },
       true},
      {"new group names", [&](EngineDocument& d) { d.SetElementGroupNames(text, {"PArea,1"}); },
       true},
      {"same group names", [&](EngineDocument& d) { d.SetElementGroupNames(text, {"PArea,1"}); },
       false},
      {"commit", [](EngineDocument& d) { d.CommitEdit(); }, false},
      {"undo", [](EngineDocument& d) { d.Undo(); }, true},
      {"redo", [](EngineDocument& d) { d.Redo(); }, true},
      {"redo with nothing to redo", [](EngineDocument& d) { d.Redo(); }, false},
      {"delete", [&](EngineDocument& d) { d.DeleteElement(text); }, true},
      {"delete a dead id", [&](EngineDocument& d) { d.DeleteElement(text); }, false},
      {"refused add", [](EngineDocument& d) { d.AddElement(EngineElement(), kAttrs); }, false},
      {"undo the delete", [](EngineDocument& d) { d.Undo(); }, true},
      {"add layer", [](EngineDocument& d) { d.AddLayer("M2-0"); }, true},
      {"add layer group", [](EngineDocument& d) { d.AddLayerGroup("A"); }, true},
      {"layer into group", [](EngineDocument& d) { d.SetLayerGroupOf(2, 2); }, true},
      {"layer group scale",
       [](EngineDocument& d) {
         EngineLayerGroup g = d.GetLayerGroup(1);
         g.SetScaleX(2);
         d.UpdateLayerGroup(g);
       },
       true},
      {"signs",
       [&](EngineDocument& d) {
         // Signs are working marks, not part of the drawing, so setting and clearing them leaves
         // the revision alone.
         d.SetEntySign(line, 1, true);
         d.GatherSignedEntys(1);
         d.AllClearEntySign(1);
       },
       false},
      {"current layer", [](EngineDocument& d) { d.SetCurrentLayer(2); }, false},
      {"queries",
       [&](EngineDocument& d) {
         d.GetElement(line);
         d.PeekElement(text);
         d.GetElementGroupNames(text);
         d.UndoHistorySize();
         d.CheckJournal();
       },
       false},
      {"clear history", [](EngineDocument& d) { d.ClearUndoHistory(); }, false},
      {"undo with nothing to undo", [](EngineDocument& d) { d.Undo(); }, false},
  };
  std::set<std::uint64_t> seen = {doc.Revision()};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = doc.Revision();
    c.op(doc);
    if (c.moves) {
      // Comparing with the previous revision alone would miss an undo that returns to an older
      // number; insert reports false for any value already in the set.
      EXPECT_TRUE(seen.insert(doc.Revision()).second) << "a revision the drawing had before";
    } else {
      EXPECT_EQ(doc.Revision(), before);
    }
  }
}

}  // namespace
}  // namespace zelvart::engine
