// Tests for the undo journal of the drawing: steps, undo and redo, what the history keeps and
// releases, its limit, group nestings and the journal's checks.
#include "engine/journal.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/shapes.h"
#include "engine/walk.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

using shapes::Line;
using shapes::Pt;
using shapes::Text;

const EngineAttributes kAttrs = MakeAttributes(0, 3, 1, 1, 0);

TEST(JournalTest, StepsUndoAndRedoWholeBatches) {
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

// The layers a step added go with its undo and come back with its redo at the same index; a
// layer the undo cannot take back safely stays.
TEST(JournalTest, LayersAddedByAStepGoWithItsUndo) {
  const auto names = [](const EngineDocument& doc) {
    std::vector<std::string> out;
    for (int i = 1; i <= doc.LayerCount(); ++i) out.push_back(doc.GetLayerName(i));
    return out;
  };
  EngineDocument doc;
  const int sheet = doc.AddLayer("M2-0");
  const int strip = doc.AddLayer("M2-1");
  const std::int32_t line = doc.AddElement(Line(0, 0, 1, 0), MakeAttributes(strip, 3, 1, 1, 0));
  doc.CommitEdit();
  EXPECT_EQ(doc.CheckJournal(), "");
  doc.Undo();
  EXPECT_EQ(names(doc), std::vector<std::string>{"0"});
  EXPECT_EQ(doc.CheckJournal(), "");
  doc.Redo();
  EXPECT_EQ(names(doc), (std::vector<std::string>{"0", "M2-0", "M2-1"}));
  EXPECT_EQ(doc.GetAttributes(line)->Layer(), strip);
  EXPECT_EQ(doc.CheckJournal(), "");

  struct Case {
    const char* what;
    std::function<void(EngineDocument&)> after_step;  // before the undo
    std::vector<std::string> after_undo;
  };
  const Case cases[] = {
      {"the current layer",
       [sheet](EngineDocument& d) { d.SetCurrentLayer(sheet); },
       {"0", "M2-0", "M2-1"}},
      {"a layer added after them, with no step of its own",
       [](EngineDocument& d) { d.AddLayer("other"); },
       {"0", "M2-0", "M2-1", "other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EngineDocument kept;
    kept.AddLayer("M2-0");
    kept.AddLayer("M2-1");
    kept.AddElement(Line(0, 0, 1, 0), MakeAttributes(sheet, 3, 1, 1, 0));
    kept.CommitEdit();
    c.after_step(kept);
    kept.Undo();
    EXPECT_EQ(kept.LiveElementCount(), 0);
    EXPECT_EQ(names(kept), c.after_undo);
    kept.Redo();
    EXPECT_EQ(kept.LiveElementCount(), 1);
    EXPECT_EQ(names(kept), c.after_undo);
    EXPECT_EQ(kept.CheckJournal(), "");
  }

  // A layer added after the undo is an edit: the redo that would put the step's layers back at
  // its index is dropped.
  doc.Undo();
  doc.AddLayer("new");
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(names(doc), (std::vector<std::string>{"0", "new"}));
  EXPECT_EQ(doc.CheckJournal(), "");
}

TEST(JournalTest, UncommittedChangesFoldIntoOneStep) {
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
TEST(JournalTest, AStepHoldsOnlyWhatItChanged) {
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
TEST(JournalTest, RepeatedUndoAndRedoRestoreEachState) {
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
TEST(JournalTest, DroppedRedoStepsReleaseTheirElements) {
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
TEST(JournalTest, TheLimitDropsTheOldestStepsFirst) {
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
  static ElementSlot& Slot(EngineDocument& doc, std::int32_t id) {
    return doc.slots_[static_cast<std::size_t>(id) - 1];
  }
  static auto& NewestStep(EngineDocument& doc) { return doc.journal_.undo_steps_.back(); }
  static const auto& OpenStep(const EngineDocument& doc) { return doc.journal_.pending_; }
  static std::int32_t& LiveCount(EngineDocument& doc) { return doc.live_count_; }
  static std::uint32_t& GroupStackUses(EngineDocument& doc, std::int32_t id) {
    return doc.group_stacks_.stacks_[static_cast<std::size_t>(Slot(doc, id).group_stack)].uses;
  }
  // Group nestings interned and not freed.
  static std::size_t InternedGroupStacks(const EngineDocument& doc) {
    return doc.group_stacks_.stacks_.size() - 1 - doc.group_stacks_.free_.size();
  }
};

namespace {

// Room reserved for many edits while an undone sheet waits to be redone is taken only at the
// first edit, which frees the sheet, so the two are never held at once; the edits then fill it.
// Room asked for in a step closed without changes is not carried into the next one.
TEST(JournalTest, RoomForEditsIsTakenOnceTheRedoIsDropped) {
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
TEST(JournalTest, AnElementAddedAndDeletedInOneStepIsReleasedOnCommit) {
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
TEST(JournalTest, GroupNestingsOfDroppedStepsAreFreedAndCounted) {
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
TEST(JournalTest, AddAndDeleteStepsCountTheNestingsOfTheirTime) {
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
TEST(JournalTest, NamesOnlyARedoStepHeldAreSetAfterTheRedoIsDropped) {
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
// Each way of breaking the journal is reported, named.
TEST(JournalTest, TheJournalCheckFindsABrokenJournal) {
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
