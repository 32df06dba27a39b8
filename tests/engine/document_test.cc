// Tests for the document: ids, walk, attributes, groups, signs, area marking, undo, layers and
// transforms.
#include "engine/document.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/enty_set.h"
#include "engine/shapes.h"
#include "engine/text_format.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

using shapes::Arc;
using shapes::Line;
using shapes::Pt;

EngineElement Text(const std::string& s, double x, double y, double h) {
  EngineTextAttributes a;
  a.SetX(x);
  a.SetY(y);
  a.SetHeight(h);
  a.SetFormat(MakeTextFormat(0, 0, 0));
  EngineElement e;
  e.Define(a, s, 1);
  return e;
}
const EngineAttributes kAttrs = MakeAttributes(0, 3, 1, 1, 0);

std::vector<std::int32_t> Walk(const EngineDocument& doc) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(0, 0); id != 0; id = doc.NextElementId(id, 0)) {
    ids.push_back(id);
  }
  return ids;
}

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
  EXPECT_EQ(doc.AddElement(Pt(6, 6), kAttrs), 4);  // id 2 is not reused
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
  EXPECT_FALSE(defined.Define(doc, 2));
  EXPECT_TRUE(defined.IsEmpty());

  // Layer 0 in the attributes means the current layer; the kind is filled in.
  const EngineAttributes a = *doc.GetAttributes(3);
  EXPECT_EQ(a.Layer(), doc.CurrentLayer());
  EXPECT_EQ(a.Colour(), 3);
  EXPECT_EQ(a.Kind(), kKindText);
  EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentTableTest, CopiesAreIndependentAcrossManyElements) {
  EngineDocument doc("a.zrw");
  doc.BeginGroup("G");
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
  doc = copy;
  EXPECT_FALSE(doc.IsElementAlive(4500));
}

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
  EXPECT_FALSE(doc.ReplaceElement(id, EngineElement(), kAttrs));
  EXPECT_FALSE(doc.ReplaceElement(77, Pt(0, 0), kAttrs));

  // ReplaceIn: geometry only, kinds must match.
  EXPECT_EQ(Arc(1, 1, 2, 0, 1).ReplaceIn(doc, id), 1);
  EXPECT_EQ(doc.GetAttributes(id)->Colour(), 7);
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
  EXPECT_EQ(now.FontIndex(), 2);
  EXPECT_FALSE(doc.ReplaceElement(id, edit, kAttrs));  // not a text
}

TEST(DocumentGroupTest, NestedGroupsAndLongNames) {
  EngineDocument doc;
  std::string csv = "CArea3$工事名$2026/12/12$";
  while (csv.size() < 64 * 1024) csv += "A-1,PL-9,板厚 12,\"x\",[1],1200,$";
  const std::string parea = "PArea,3 [A-1],420,297,1000,0,1500,0";
  doc.BeginGroup("Action,3");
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
  EXPECT_EQ(doc.GetElementGroupName(p, 0), "");
  ASSERT_TRUE(doc.SetElementGroupNames(loose, {"inner", "outer"}));
  EXPECT_EQ(doc.GetElementGroupName(loose, 1), "outer");
}

TEST(DocumentSignTest, SignsAndGathering) {
  EngineDocument doc;
  for (int i = 0; i < 5; ++i) doc.AddElement(Pt(i, 0), kAttrs);
  doc.SetEntySign(2, 1, true);
  doc.SetEntySign(4, 1, true);
  doc.SetEntySign(4, 0, true);
  EXPECT_FALSE(doc.SetEntySign(9, 1, true));
  EXPECT_FALSE(doc.SetEntySign(1, 32, true));
  EXPECT_EQ(doc.GatherSignedEntys(1).Ids(), (std::vector<std::int32_t>{2, 4}));
  doc.DeleteElement(4);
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
  AreaDrawing() {
    inside_line = doc.AddElement(Line(1, 1, 5, 5), kAttrs);
    crossing_line = doc.AddElement(Line(5, 5, 15, 5), kAttrs);
    outside_line = doc.AddElement(Line(20, 20, 30, 30), kAttrs);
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

EngineEntySet Marked(EngineDocument& doc, std::vector<Vec2> pts, std::int32_t mask = 0x4000007F) {
  EngineDoubleList xs, ys;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    xs.SetItem(static_cast<std::int32_t>(i), pts[i].x);
    ys.SetItem(static_cast<std::int32_t>(i), pts[i].y);
  }
  doc.AllClearEntySign(1);
  doc.SignEntysInArea(static_cast<int>(pts.size()), xs, ys, 1, true, 2, mask);
  return doc.GatherSignedEntys(1);
}

TEST(DocumentAreaTest, WindowMarksElementsWhollyInside) {
  AreaDrawing d;
  // Window 0..10 x 0..10 given as a closed 5-point list (first point repeated).
  const EngineEntySet in = Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(in.Ids(),
            (std::vector<std::int32_t>{d.inside_line, d.inside_arc, d.point_on_edge, d.inside_text,
                                       d.full_circle, d.concave_notch_line}));
  // The same window without the repeated point, corners in clockwise order.
  EXPECT_EQ(Marked(d.doc, {{0, 0}, {0, 10}, {10, 10}, {10, 0}}).Ids(), in.Ids());
  // A concave window: the notch from the top cuts the long line at y = 9 out.
  const EngineEntySet notch =
      Marked(d.doc, {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 8.5}, {4, 10}, {0, 10}});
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
    EXPECT_EQ(d.doc.SignEntysInArea(1, wx, wy, 1, true, 1, 0x4000006F), 3);
    EXPECT_TRUE(d.doc.GetEntySign(d.crossing_line, 1));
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
  EXPECT_EQ(d.doc.SignEntysInArea(2, xs, ys, 1, false, 1, 0x4000006F), 3);
  EXPECT_FALSE(d.doc.GetEntySign(d.crossing_line, 1));
}

TEST(DocumentUndoTest, StepsUndoAndRedoWholeBatches) {
  EngineDocument doc;
  const std::int32_t a = doc.AddElement(Line(0, 0, 1, 0), kAttrs);
  doc.CommitEdit(0, nullptr);
  const std::int32_t b = doc.AddElement(Pt(1, 1), kAttrs);
  doc.ReplaceElement(a, Line(0, 0, 2, 0), kAttrs);
  doc.DeleteElement(b);
  doc.CommitEdit();
  doc.SetModified(false);

  EngineUndoResult r = doc.Undo();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.success, 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetElement(a)->EndX(), 1.0);
  EXPECT_FALSE(doc.IsElementAlive(b));
  EXPECT_EQ(doc.ElementCount(), 2);  // ids keep their numbers

  r = doc.Redo();
  EXPECT_EQ(r.success, 1);
  EXPECT_EQ(doc.GetElement(a)->EndX(), 2.0);
  EXPECT_FALSE(doc.IsElementAlive(b));

  doc.Undo();
  doc.Undo();
  EXPECT_FALSE(doc.IsElementAlive(a));
  EXPECT_EQ(doc.Undo().success, 0);
  EXPECT_EQ(doc.Undo().changed, false);
  EXPECT_EQ(doc.Redo().success, 1);
  EXPECT_TRUE(doc.IsElementAlive(a));
  // A new edit drops what could still be redone.
  doc.AddElement(Pt(3, 3), kAttrs);
  EXPECT_EQ(doc.Redo().success, 0);
}

TEST(DocumentUndoTest, UncommittedChangesFoldIntoOneStep) {
  EngineDocument doc;
  const std::int32_t a = doc.AddElement(Pt(0, 0), kAttrs);
  doc.CommitEdit();
  doc.SetEntySign(a, 1, true);
  doc.DeleteElement(a);  // not committed: Undo commits it first
  const std::int32_t b = doc.AddElement(Pt(1, 1), kAttrs);
  doc.SetElementGroupNames(b, {"PArea,1"});
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_EQ(doc.Undo().success, 1);
  EXPECT_TRUE(doc.IsElementAlive(a));  // the delete undone revives the id
  EXPECT_FALSE(doc.GetEntySign(a, 1));
  EXPECT_FALSE(doc.IsElementAlive(b));
  EXPECT_EQ(Walk(doc), std::vector<std::int32_t>{a});
  EXPECT_EQ(doc.Redo().success, 1);
  EXPECT_EQ(doc.GetElementGroupName(b, 0), "PArea,1");
  EXPECT_EQ(Walk(doc), std::vector<std::int32_t>{b});
  doc.ClearUndoHistory();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.Undo().success, 0);
}

// A step keeps what it changed, never the drawing: the history of the same edits is the same
// on a drawing of ten elements and on one of ten thousand. Added and deleted elements stay in
// their slots, so only a changed element's state before is recorded, also once undone.
TEST(DocumentUndoTest, AStepHoldsOnlyWhatItChanged) {
  std::vector<EngineDocument::HistorySize> sizes;
  for (int drawing : {10, 10000}) {
    SCOPED_TRACE(drawing);
    EngineDocument doc;
    for (int i = 0; i < drawing; ++i) doc.AddElement(Line(0, i, 10, i), kAttrs);
    doc.ClearUndoHistory();
    for (int i = 0; i < 5; ++i) doc.AddElement(Line(20, i, 30, i), kAttrs);
    doc.CommitEdit();
    const EngineDocument::HistorySize added = doc.UndoHistorySize();
    EXPECT_EQ(added.steps, 1u);
    EXPECT_EQ(added.changes, 5u);
    EXPECT_EQ(added.states, 0u);
    doc.ReplaceElement(1, Line(0, 0, 5, 0), kAttrs);
    doc.DeleteElement(2);
    doc.CommitEdit();
    EXPECT_EQ(doc.UndoHistorySize().states, 1u);  // the replaced line's
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(doc.LiveElementCount(), drawing);
    const EngineDocument::HistorySize undone = doc.UndoHistorySize();
    EXPECT_EQ(undone.steps, 2u);
    EXPECT_EQ(undone.changes, 7u);
    EXPECT_EQ(undone.states, 1u);  // the replaced line's state after
    sizes.push_back(undone);
    doc.Redo();
    doc.Redo();
    EXPECT_EQ(doc.LiveElementCount(), drawing + 4);
    EXPECT_EQ(doc.GetElement(1)->EndX(), 5.0);
    EXPECT_FALSE(doc.IsElementAlive(2));
  }
  EXPECT_EQ(sizes[0].bytes, sizes[1].bytes);
}

// Steps that add, change and delete the same elements go back and forth any number of times:
// every undo gives the drawing as it was before the step, every redo as it was after.
TEST(DocumentUndoTest, RepeatedUndoAndRedoRestoreEachState) {
  EngineDocument doc;
  auto snapshot = [&doc] {
    std::vector<std::optional<EngineElement>> s;
    for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) s.push_back(doc.GetElement(id));
    s.resize(3);
    return s;
  };
  std::vector<std::vector<std::optional<EngineElement>>> states;
  const std::int32_t a = doc.AddElement(Line(0, 0, 1, 0), kAttrs);
  const std::int32_t b = doc.AddElement(Pt(1, 1), kAttrs);
  doc.CommitEdit();
  states.push_back(snapshot());
  doc.ReplaceElement(a, Line(0, 0, 2, 0), kAttrs);  // changed, then deleted in one step
  doc.DeleteElement(a);
  const std::int32_t c = doc.AddElement(Pt(2, 2), kAttrs);  // added, then changed
  doc.ReplaceElement(c, Pt(3, 3), kAttrs);
  doc.CommitEdit();
  states.push_back(snapshot());
  doc.DeleteElement(b);
  doc.CommitEdit();
  states.push_back(snapshot());
  ASSERT_EQ(states[2][2], Pt(3, 3));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    doc.Undo();
    EXPECT_EQ(snapshot(), states[1]);
    doc.Undo();
    EXPECT_EQ(snapshot(), states[0]);
    EXPECT_EQ(doc.LiveElementCount(), 2);
    doc.Redo();
    EXPECT_EQ(snapshot(), states[1]);
    doc.Redo();
    EXPECT_EQ(snapshot(), states[2]);
    EXPECT_EQ(doc.LiveElementCount(), 1);
  }
  // Once undone and redone, what the steps changed is in the slots: no state is held.
  EXPECT_EQ(doc.UndoHistorySize().states, 0u);
}

// Every element of a drawing by id (nullopt for a dead id), for comparing whole states.
std::vector<std::optional<EngineElement>> Snapshot(const EngineDocument& doc) {
  std::vector<std::optional<EngineElement>> s;
  for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) s.push_back(doc.GetElement(id));
  return s;
}

// A sheet of `count` texts and lines, added as one step; its first id.
std::int32_t AddSheet(EngineDocument& doc, int count) {
  const std::int32_t first = doc.ElementCount() + 1;
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      doc.AddElement(Text("部品明細書 No." + std::to_string(i) + " SS400 PL-12", i, -10, 3.5),
                     kAttrs);
    } else {
      doc.AddElement(Line(i, -20, i + 1, -20), kAttrs);
    }
  }
  doc.CommitEdit();
  return first;
}

// An undone sheet stays in its slots while it can be redone; the next edit drops the redo, and
// with it the sheet: its data and its slots (whole blocks of them) are freed, its ids stay dead
// and are not handed out again, and every living element keeps its id.
TEST(DocumentUndoTest, DroppedRedoStepsReleaseTheirElements) {
  EngineDocument doc;
  const std::int32_t a = doc.AddElement(Line(0, 0, 10, 0), kAttrs);
  const std::int32_t t = doc.AddElement(Text("板", 0, 5, 3), kAttrs);
  doc.CommitEdit();
  const auto before_sheet = Snapshot(doc);
  const std::size_t table_before = doc.ElementTableBytes();
  const std::int32_t first = AddSheet(doc, 10000);  // more than two blocks of slots
  const std::size_t table_drawn = doc.ElementTableBytes();
  doc.SetEntySign(first, 3, true);
  doc.Undo();
  const EngineDocument::HistorySize undone = doc.UndoHistorySize();
  EXPECT_EQ(undone.revivable, 10000u);
  EXPECT_GT(undone.bytes, 10000u * 100);  // the sheet's slots and texts

  doc.ReplaceElement(a, Line(0, 0, 20, 0), kAttrs);  // drops the redo
  const std::int32_t p = doc.AddElement(Pt(7, 7), kAttrs);
  doc.CommitEdit();
  EXPECT_EQ(p, first + 10000);  // the sheet's ids are not handed out again
  EXPECT_FALSE(doc.CanRedo());
  const EngineDocument::HistorySize dropped = doc.UndoHistorySize();
  EXPECT_EQ(dropped.revivable, 0u);
  EXPECT_LT(dropped.bytes, 2000u);
  EXPECT_LT(doc.ElementTableBytes(), table_drawn / 2);
  EXPECT_LT(doc.ElementTableBytes(), table_before + 2 * 4096 * 200);  // the sheet's two edges
  EXPECT_EQ(Walk(doc), (std::vector<std::int32_t>{a, t, p}));
  EXPECT_EQ(doc.GetElement(t)->TextString(), "板");
  EXPECT_FALSE(doc.GetElement(first).has_value());
  EXPECT_FALSE(doc.GetElement(first + 9999).has_value());
  EXPECT_FALSE(doc.GetEntySign(first, 3));
  EXPECT_EQ(doc.GatherSignedEntys(3).Count(), 0);
  EXPECT_EQ(
      doc.SignEntysInArea(std::vector<Vec2>{{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}}, 2,
                          true, kKindMaskAll),
      3);
  EXPECT_EQ(doc.GatherSignedEntys(2).Ids(), (std::vector<std::int32_t>{a, t, p}));
  doc.AllClearEntySign(2);
  EXPECT_EQ(doc.GatherSignedEntys(2).Count(), 0);

  // The steps left still go back and forth exactly, also in a copy of the drawing.
  const auto after = Snapshot(doc);
  EngineDocument copy = doc;
  for (EngineDocument* d : {&doc, &copy}) {
    ASSERT_EQ(d->Undo().success, 1);
    auto expected = before_sheet;
    expected.resize(after.size());
    EXPECT_EQ(Snapshot(*d), expected);
    ASSERT_EQ(d->Redo().success, 1);
    EXPECT_EQ(Snapshot(*d), after);
    EXPECT_EQ(d->CheckJournal(), "");
  }
}

// Deleted elements the history can bring back count in its size with their data; closing a step
// drops the oldest steps until the history fits its limit, releasing what only they kept. The
// newest step stays even when it alone is larger.
TEST(DocumentUndoTest, TheLimitDropsTheOldestStepsFirst) {
  EngineDocument doc;
  std::vector<std::int32_t> sheets;
  for (int i = 0; i < 4; ++i) sheets.push_back(AddSheet(doc, 200));
  doc.ClearUndoHistory();
  const std::size_t drawn = doc.UndoHistorySize().bytes;
  EXPECT_EQ(drawn, 0u);
  std::vector<std::vector<std::optional<EngineElement>>> states{Snapshot(doc)};
  std::vector<std::size_t> sizes;
  for (std::int32_t first : sheets) {  // one step per sheet deleted, its texts replaced first
    const std::size_t before = doc.UndoHistorySize().bytes;
    doc.ReplaceElement(first, Text("変更", 0, 0, 5), kAttrs);
    for (std::int32_t id = first + 1; id < first + 200; ++id) doc.DeleteElement(id);
    doc.CommitEdit();
    sizes.push_back(doc.UndoHistorySize().bytes - before);
    states.push_back(Snapshot(doc));
  }
  EXPECT_EQ(doc.UndoHistorySize().revivable, 4u * 199);
  EXPECT_GT(sizes[0], 199u * 200);  // the kept slots and their texts, not only the entries

  // A limit for two and a half of those steps: the next step drops the two oldest.
  doc.SetUndoHistoryLimit(sizes[0] * 2 + sizes[0] / 2);
  doc.DeleteElement(sheets[0]);
  doc.CommitEdit();
  states.push_back(Snapshot(doc));
  const EngineDocument::HistorySize trimmed = doc.UndoHistorySize();
  EXPECT_EQ(trimmed.steps, 3u);  // the two newest sheets' and the deletion just made
  EXPECT_EQ(trimmed.revivable, 2u * 199 + 1);
  EXPECT_LE(trimmed.bytes, doc.UndoHistoryLimit());
  // What is left undoes exactly, and no further.
  for (std::size_t k = 5; k-- > 2;) {
    ASSERT_EQ(doc.Undo().success, 1);
    EXPECT_EQ(Snapshot(doc), states[k]);
  }
  EXPECT_EQ(doc.Undo().success, 0);
  for (int k = 0; k < 3; ++k) doc.Redo();
  EXPECT_EQ(Snapshot(doc), states[5]);

  // The newest step stays whatever its size.
  doc.SetUndoHistoryLimit(1);
  doc.DeleteElement(sheets[1]);
  doc.CommitEdit();
  EXPECT_EQ(doc.UndoHistorySize().steps, 1u);
  ASSERT_EQ(doc.Undo().success, 1);
  EXPECT_EQ(Snapshot(doc), states[5]);
  EXPECT_EQ(doc.CheckJournal(), "");
}

}  // namespace

// Reaches into the journal to read and break it.
struct EngineDocumentTestPeer {
  static EngineDocument::Slot& Slot(EngineDocument& doc, std::int32_t id) {
    return doc.slots_[static_cast<std::size_t>(id) - 1];
  }
  static EngineDocument::Step& NewestStep(EngineDocument& doc) { return doc.undo_steps_.back(); }
  static const EngineDocument::Step& OpenStep(const EngineDocument& doc) { return doc.pending_; }
  static std::int32_t& LiveCount(EngineDocument& doc) { return doc.live_count_; }
  static std::uint32_t& GroupStackUses(EngineDocument& doc, std::int32_t id) {
    return doc.group_stacks_[static_cast<std::size_t>(Slot(doc, id).group_stack)].uses;
  }
  // Group nestings interned and not freed.
  static std::size_t InternedGroupStacks(const EngineDocument& doc) {
    return doc.group_stacks_.size() - 1 - doc.free_group_stacks_.size();
  }
};

namespace {

// Room reserved for many edits while an undone sheet waits to be redone is taken only at the
// first edit, which frees the sheet, so the two are never held at once; the edits then fill it.
// Room asked for in a step closed without changes is not carried into the next one.
TEST(DocumentUndoTest, RoomForEditsIsTakenOnceTheRedoIsDropped) {
  EngineDocument doc;
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 600; ++i) ids.push_back(doc.AddElement(Line(i, 0, i + 1, 0), kAttrs));
  doc.CommitEdit();
  AddSheet(doc, 1000);
  ASSERT_EQ(doc.Undo().success, 1);
  const auto& open = EngineDocumentTestPeer::OpenStep(doc);

  doc.ReserveEdits(ids.size());
  EXPECT_EQ(open.states.capacity(), 0u);
  EXPECT_EQ(open.changes.capacity(), 0u);
  EXPECT_TRUE(doc.CanRedo());
  doc.ReplaceElement(ids[0], Line(0, 1, 1, 1), kAttrs);
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(open.states.capacity(), ids.size());
  const auto* room = open.states.data();
  for (std::size_t i = 1; i < ids.size(); ++i) {
    doc.ReplaceElement(ids[i], Line(ids[i], 2, ids[i] + 1, 2), kAttrs);
  }
  EXPECT_EQ(open.states.data(), room);  // no doubling on the way
  doc.CommitEdit();
  EXPECT_EQ(doc.CheckJournal(), "");

  doc.ReserveEdits(ids.size());
  doc.CommitEdit();
  doc.ReplaceElement(ids[0], Line(0, 3, 1, 3), kAttrs);
  EXPECT_LT(open.states.capacity(), ids.size());
  doc.CommitEdit();
  EXPECT_EQ(doc.CheckJournal(), "");
}

// An element added and deleted within one step is neither before nor after it: the commit
// releases it, so the history, the element table and the group nestings are as if the step had
// never made it, and the step still goes back and forth exactly.
TEST(DocumentUndoTest, AnElementAddedAndDeletedInOneStepIsReleasedOnCommit) {
  const std::string placement(1000, 'P');
  auto run = [&](EngineDocument& doc, bool with_passing_text) {
    const std::int32_t a = doc.AddElement(Line(0, 0, 10, 0), kAttrs);
    doc.CommitEdit();
    doc.ReplaceElement(a, Line(0, 0, 20, 0), kAttrs);
    doc.BeginGroup("Action,1");
    doc.AddElement(Pt(1, 1), kAttrs);
    if (with_passing_text) {  // a text of height 0, changed, then purged before the step ends
      doc.BeginGroup(placement);
      const std::int32_t t = doc.AddElement(Text("ﾀﾞﾐｰ", 0, 0, 0), kAttrs);
      doc.EndGroup(placement);
      doc.ReplaceElement(t, Text("x", 0, 0, 0), kAttrs);
      doc.SetElementGroupNames(t, {"PArea,1 " + placement, "Action,1"});
      doc.DeleteElement(t);
    }
    doc.AddElement(Pt(2, 2), kAttrs);
    doc.EndGroup("Action,1");
    doc.CommitEdit();
  };
  EngineDocument plain, passing;
  run(plain, false);
  run(passing, true);
  const EngineDocument::HistorySize p = plain.UndoHistorySize(), q = passing.UndoHistorySize();
  EXPECT_EQ(q.steps, p.steps);
  EXPECT_EQ(q.changes, p.changes);
  EXPECT_EQ(q.states, p.states);
  EXPECT_EQ(q.revivable, 0u);
  EXPECT_EQ(q.group_stacks, 0u);
  // The same bytes, apart from the unused room of the step's entry list (it is not copied to
  // fit when the step closes).
  auto unused_room = [](EngineDocument& doc) {
    const auto& step = EngineDocumentTestPeer::NewestStep(doc);
    return (step.changes.capacity() - step.changes.size()) * sizeof(step.changes[0]);
  };
  EXPECT_EQ(q.bytes - unused_room(passing), p.bytes - unused_room(plain));
  EXPECT_EQ(passing.ElementTableBytes(), plain.ElementTableBytes());
  EXPECT_EQ(EngineDocumentTestPeer::InternedGroupStacks(passing),
            EngineDocumentTestPeer::InternedGroupStacks(plain));
  EXPECT_EQ(EngineDocumentTestPeer::Slot(passing, 3).refs, 0u);
  EXPECT_TRUE(EngineDocumentTestPeer::Slot(passing, 3).element.IsEmpty());
  EXPECT_EQ(passing.CheckJournal(), "");

  // Both ways, twice: the text is never seen, the other elements are as before and after.
  const auto after = Snapshot(passing);
  ASSERT_EQ(passing.Undo().success, 1);
  const auto before = Snapshot(passing);
  EXPECT_EQ(passing.GetElement(1)->EndX(), 10.0);
  EXPECT_EQ(passing.LiveElementCount(), 1);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(passing.Redo().success, 1);
    EXPECT_EQ(Snapshot(passing), after);
    EXPECT_FALSE(passing.IsElementAlive(3));
    EXPECT_EQ(passing.GetElementGroupName(4, 0), "Action,1");
    ASSERT_EQ(passing.Undo().success, 1);
    EXPECT_EQ(Snapshot(passing), before);
  }
  EXPECT_EQ(passing.CheckJournal(), "");
}

// Sheets placed in groups of long names that differ per placement, each replacing the one
// before (deleted in the same step), under a small history limit: the nestings the history keeps
// count in its size, and those of the dropped steps are freed, so neither grows round by round.
// Freed indexes handed out again never mix up the names the kept steps bring back.
TEST(DocumentUndoTest, GroupNestingsOfDroppedStepsAreFreedAndCounted) {
  auto name = [](int round) {
    return "CArea" + std::to_string(round) + "$" +
           std::string(1000, static_cast<char>('a' + round % 26));
  };
  EngineDocument doc;
  doc.SetUndoHistoryLimit(32 * 1024);
  std::vector<std::int32_t> previous;
  std::size_t most_interned = 0;
  for (int round = 0; round < 200; ++round) {
    for (std::int32_t id : previous) doc.DeleteElement(id);
    previous.clear();
    doc.BeginGroup("Action,3");
    doc.BeginGroup(name(round));
    for (int i = 0; i < 3; ++i) previous.push_back(doc.AddElement(Pt(round, i), kAttrs));
    doc.EndGroup(name(round));
    doc.EndGroup("Action,3");
    doc.CommitEdit();
    most_interned = std::max(most_interned, EngineDocumentTestPeer::InternedGroupStacks(doc));
  }
  const EngineDocument::HistorySize size = doc.UndoHistorySize();
  EXPECT_LE(size.bytes, doc.UndoHistoryLimit());
  EXPECT_GE(size.steps, 2u);
  EXPECT_GT(size.bytes, size.group_stacks * 1000);
  EXPECT_EQ(size.group_stacks, size.steps);  // each step's deleted placement
  EXPECT_LE(most_interned, 2 * size.steps + 2);
  EXPECT_EQ(doc.CheckJournal(), "");

  // Every kept step undoes to the placement before it, with its own names, and redoes.
  const std::size_t steps = size.steps;
  for (std::size_t k = 1; k <= steps; ++k) {
    ASSERT_EQ(doc.Undo().success, 1);
    const std::vector<std::int32_t> live = Walk(doc);
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(doc.GetElementGroupNames(live[0]),
              (std::vector<std::string>{name(200 - static_cast<int>(k) - 1), "Action,3"}));
  }
  EXPECT_EQ(doc.Undo().success, 0);
  for (std::size_t k = 0; k < steps; ++k) ASSERT_EQ(doc.Redo().success, 1);
  EXPECT_EQ(doc.GetElementGroupName(Walk(doc)[0], 0), name(199));
  // A new placement after the undos reuses freed indexes; the names stay right.
  doc.Undo();
  doc.BeginGroup(name(500));
  const std::int32_t fresh = doc.AddElement(Pt(0, 0), kAttrs);
  doc.EndGroup(name(500));
  doc.CommitEdit();
  EXPECT_EQ(doc.GetElementGroupName(fresh, 0), name(500));
  EXPECT_EQ(doc.GetElementGroupName(Walk(doc)[0], 0), name(198));
  EXPECT_EQ(doc.CheckJournal(), "");
  doc.ClearUndoHistory();
  EXPECT_EQ(EngineDocumentTestPeer::InternedGroupStacks(doc), 2u);  // 198's and 500's
  EXPECT_EQ(doc.UndoHistorySize().bytes, 0u);
}

// Steps that only add or delete carry their nestings' live counts along; an element renamed by
// a later step is counted under the nesting it has when each step is undone or redone.
TEST(DocumentUndoTest, AddAndDeleteStepsCountTheNestingsOfTheirTime) {
  EngineDocument doc;
  doc.BeginGroup("Action,1");
  const std::int32_t a = doc.AddElement(Pt(0, 0), kAttrs);
  const std::int32_t b = doc.AddElement(Pt(1, 0), kAttrs);
  doc.EndGroup("Action,1");
  doc.CommitEdit();
  doc.SetElementGroupNames(a, {"Action,2"});
  doc.CommitEdit();
  doc.DeleteElement(a);
  doc.DeleteElement(b);
  doc.CommitEdit();
  const auto after = Snapshot(doc);
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(doc.Undo().success, 1);
      ASSERT_EQ(doc.CheckJournal(), "") << "undo " << k;
    }
    EXPECT_EQ(doc.LiveElementCount(), 0);
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(doc.Redo().success, 1);
      ASSERT_EQ(doc.CheckJournal(), "") << "redo " << k;
      if (k == 1) {
        EXPECT_EQ(doc.GetElementGroupName(a, 0), "Action,2");
      }
    }
    EXPECT_EQ(Snapshot(doc), after);
  }
  ASSERT_EQ(doc.Undo().success, 1);
  EXPECT_EQ(doc.GetElementGroupName(a, 0), "Action,2");
  EXPECT_EQ(doc.GetElementGroupName(b, 0), "Action,1");
  doc.ClearUndoHistory();
  EXPECT_EQ(EngineDocumentTestPeer::InternedGroupStacks(doc), 2u);
}

// Group names set on an element whose nesting only an undone step still names: the edit drops
// that step first, so the nesting is counted for the element, not freed under it.
TEST(DocumentUndoTest, NamesOnlyARedoStepHeldAreSetAfterTheRedoIsDropped) {
  EngineDocument doc;
  const std::int32_t a = doc.AddElement(Pt(0, 0), kAttrs);
  const std::int32_t b = doc.AddElement(Pt(1, 0), kAttrs);
  doc.CommitEdit();
  const std::vector<std::string> names{"PArea,1", "Action,1"};
  ASSERT_TRUE(doc.SetElementGroupNames(a, names));
  doc.CommitEdit();
  ASSERT_EQ(doc.Undo().success, 1);
  ASSERT_TRUE(doc.SetElementGroupNames(b, names));
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.GetElementGroupNames(b), names);
  EXPECT_EQ(doc.GetElementGroupNames(a), std::vector<std::string>{});
  EXPECT_EQ(doc.CheckJournal(), "");
  // A nesting interned after the drop is not handed out twice.
  doc.BeginGroup("Other");
  const std::int32_t c = doc.AddElement(Pt(2, 0), kAttrs);
  doc.EndGroup("Other");
  EXPECT_EQ(doc.GetElementGroupNames(b), names);
  EXPECT_EQ(doc.GetElementGroupNames(c), std::vector<std::string>{"Other"});
  doc.CommitEdit();
  ASSERT_EQ(doc.Undo().success, 1);
  EXPECT_EQ(doc.GetElementGroupNames(b), std::vector<std::string>{});
  ASSERT_EQ(doc.Redo().success, 1);
  EXPECT_EQ(doc.GetElementGroupNames(b), names);
  EXPECT_EQ(doc.CheckJournal(), "");
}

TEST(DocumentLayerTest, LayersAndLayerGroups) {
  EngineDocument doc;
  EXPECT_EQ(doc.LayerCount(), 1);
  EXPECT_EQ(doc.LayerGroupCount(), 1);
  const int g2 = doc.AddLayerGroup("図枠");
  ASSERT_TRUE(doc.SelectLayerGroup(g2, 0));
  EXPECT_EQ(doc.GetLayerGroupName(0), "図枠");
  const int m20 = doc.AddLayer("M2-0");
  EXPECT_EQ(doc.LayerGroupOf(m20), g2);  // new layers join the current group
  EXPECT_EQ(doc.GetLayerName(m20, 0), "M2-0");
  EXPECT_EQ(doc.FindLayer("M2-0"), m20);
  EXPECT_EQ(doc.FindLayer("m2-0"), 0);  // exact comparison
  EXPECT_EQ(doc.AddLayer(""), 0);
  EXPECT_EQ(doc.GetLayerName(99), "");
  EXPECT_TRUE(doc.SetLayerGroupOf(m20, 1));
  EXPECT_FALSE(doc.SetLayerGroupOf(m20, 9));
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
  doc.BeginGroup("open while copying");
  const EngineMatrix m = EngineMatrix::Translation(100, 50) * EngineMatrix::Rotation(kPi / 2);

  const std::vector<std::int32_t> copies =
      TransformElements(doc, EngineEntySet({line, text}), m, -1);
  ASSERT_EQ(copies.size(), 2u);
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
  EXPECT_EQ(there, std::vector<std::int32_t>{1});
  EXPECT_FALSE(doc.IsElementAlive(text));
  EXPECT_EQ(other.GetElementGroupName(1, 0), "Action,1");
  EXPECT_TRUE(TransformElements(doc, EngineEntySet({line}), m, 0).empty());
}

// Each way of breaking the journal is reported, named.
TEST(DocumentUndoTest, TheJournalCheckFindsABrokenJournal) {
  using Peer = EngineDocumentTestPeer;
  struct Case {
    const char* broken;
    void (*corrupt)(EngineDocument&);
  };
  const Case cases[] = {
      {"a slot's count of entries is off", [](EngineDocument& d) { ++Peer::Slot(d, 1).refs; }},
      {"an entry names no slot (undo)",
       [](EngineDocument& d) { Peer::NewestStep(d).changes[0].id = 99; }},
      {"a step that names each element once names one twice (undo)",
       [](EngineDocument& d) {
         Peer::NewestStep(d).ids_once = true;
         Peer::NewestStep(d).changes[1].id = 1;
       }},
      {"an entry names no state (undo)",
       [](EngineDocument& d) { Peer::NewestStep(d).changes[0].state = 5; }},
      {"a live element is to be brought back",
       [](EngineDocument& d) { Peer::NewestStep(d).changes[2].id = 2; }},
      {"the live count is off", [](EngineDocument& d) { ++Peer::LiveCount(d); }},
      {"a dead slot no step names is not released",
       [](EngineDocument& d) {
         --Peer::Slot(d, 3).refs;
         Peer::NewestStep(d).changes.pop_back();
       }},
      {"a slot names no group nesting",
       [](EngineDocument& d) { Peer::Slot(d, 2).group_stack = 7; }},
      {"a group nesting's count is off", [](EngineDocument& d) { ++Peer::GroupStackUses(d, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    EngineDocument doc;
    doc.BeginGroup("G");
    doc.AddElement(Line(0, 0, 1, 0), kAttrs);
    doc.EndGroup("G");
    doc.AddElement(Pt(1, 1), kAttrs);
    doc.AddElement(Pt(2, 2), kAttrs);
    doc.ClearUndoHistory();
    doc.ReplaceElement(1, Line(0, 0, 2, 0), kAttrs);
    doc.ReplaceElement(2, Pt(3, 3), kAttrs);
    doc.DeleteElement(3);
    doc.CommitEdit();
    ASSERT_EQ(doc.CheckJournal(), "");
    c.corrupt(doc);
    EXPECT_EQ(doc.CheckJournal(), c.broken);
  }
}

}  // namespace
}  // namespace zelvart::engine
