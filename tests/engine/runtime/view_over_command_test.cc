// View commands started by the user while a command waits for input run over it: the waiting
// command keeps its step, and its prompt, armed input and previews come back when the view
// command ends, however it ends. Driven through the headless input driver, as a script does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/protocol.h"
#include "probe_command.h"

namespace zelvart::engine::testing {
namespace {

using Log = std::vector<std::string>;

constexpr char kPlacePrompt[] = "作図基準点を指示";

class ViewOverCommandTest : public EngineFixture {
 protected:
  void SetUp() override {
    doc_ = &app_.AddDocument(std::make_unique<EngineDocument>());
    // "PLACE": like a placement command, it waits for a base point with a preview (a line from
    // the origin to the pointer) and draws a line there when the point comes.
    preview_ = std::make_shared<EngineRubberBand>();
    preview_->OnUpdate(
        [](EngineDocument*, double, double, double, bool& accept) { accept = true; });
    preview_->OnDraw([this](EngineDocument*, EngineDrawEnv& env) {
      EngineElement line;
      line.Define(0, 0, app_.Cursor().x, app_.Cursor().y);
      env.DrawTemp(MakeAttributes(0, 1, 1, 1), line);
    });
    probe_.Add("PLACE",
               {{kStateStart,
                 [this](std::int16_t& state, const EngineInput& in) {
                   ArmPoint(kPlacePrompt, 0, kModePointOrPick, kFilterAnyElement)(state, in);
                   app_.StartRubberBand(in.Document(), 1, preview_);
                 }},
                {0,
                 [this](std::int16_t& state, const EngineInput& in) {
                   if (in.EventCode() == kEventCancel) state = kStateFinish;
                   if (in.EventCode() != kEventPoint) return;
                   app_.CancelInput();
                   EngineElement line;
                   line.Define(in.X(), in.Y(), in.X() + 10, in.Y());
                   doc_->AddElement(line, MakeAttributes(0, 1, 1, 1));
                   placed_at_ = {in.X(), in.Y()};
                   state = kStateFinish;
                 }}},
               /*with_begin_end=*/true);
    // "VIEW": done in its start step, like zooming to everything.
    probe_.Add("VIEW", {{kStateStart, Return(kStateFinish)}}).SetRunsOverCommands(true);
    // "WIN": asks for points again and again until Esc, like zooming by a window.
    probe_
        .Add("WIN",
             {{kStateStart, ArmPoint("隅点１を指示", 0, kModeFreePoint, 0)},
              {0, OnPoint(kStateStart)}},
             /*with_begin_end=*/true)
        .SetRunsOverCommands(true);
    // "REDRAW": redraws the drawing and refreshes the view, which drops what is shown over it.
    probe_
        .Add("REDRAW", {{kStateStart,
                         [this](std::int16_t& state, const EngineInput&) {
                           doc_->Redraw();
                           doc_->RefreshView();
                           state = kStateFinish;
                         }}})
        .SetRunsOverCommands(true);
    // "UNDO": not a view command.
    probe_.Add("UNDO", {{kStateStart, Return(kStateFinish)}});
  }

  // PLACE runs and waits for its base point with the pointer at (40, 30).
  void StartPlace() {
    drv_.Exec("PLACE");
    drv_.Move(40, 30);
    ASSERT_EQ(drv_.Running(), "PLACE");
    ASSERT_EQ(app_.TempDrawing().items.size(), 1u);
    probe_.log.clear();
  }
  // PLACE is back as it was: its step, prompt, arm and preview (drawn at the pointer `at`).
  void ExpectPlaceWaits(Vec2 at) {
    EXPECT_EQ(drv_.Running(), "PLACE");
    EXPECT_EQ(app_.RunningDepth(), 1);
    EXPECT_EQ(drv_.Step(), 0);
    EXPECT_EQ(drv_.PromptText(), kPlacePrompt);
    EXPECT_EQ(fe_.LastPrompt(), kPlacePrompt);
    EXPECT_TRUE(drv_.Armed());
    EXPECT_EQ(drv_.Mode(), kModePointOrPick);
    EXPECT_EQ(drv_.Filter(), kFilterAnyElement);
    EXPECT_TRUE(app_.RubberBandActive());
    ASSERT_EQ(app_.TempDrawing().items.size(), 1u) << "the preview shows again at once";
    EXPECT_EQ(app_.TempDrawing().items[0].element.EndPoint(), at);
  }

  EngineDocument* doc_ = nullptr;
  std::shared_ptr<EngineRubberBand> preview_;
  Vec2 placed_at_{-1, -1};
};

// Each way a view command ends gives PLACE back as it was; the next point places, and what
// PLACE drew is one undo step.
TEST_F(ViewOverCommandTest, TheWaitingCommandGoesOnWhereItWas) {
  struct Case {
    const char* how;
    std::function<void()> run;
    Log log;
    Vec2 pointer;  // where the pointer is afterwards
  };
  const Case kCases[] = {
      {"a view command done at once",
       [this] { EXPECT_EQ(drv_.Exec("VIEW"), ExecStatus::kOk); },
       {"VIEW start/-"},
       {40, 30}},
      {"an interactive one cancelled with Esc",
       [this] {
         drv_.Exec("WIN");
         EXPECT_EQ(drv_.Running(), "WIN");
         EXPECT_EQ(drv_.PromptText(), "隅点１を指示");
         EXPECT_FALSE(app_.RubberBandActive()) << "the placement preview rests meanwhile";
         EXPECT_TRUE(app_.TempDrawing().items.empty());
         drv_.Point(5, 5);
         drv_.Move(7, 8);
         drv_.Cancel();
       },
       {"WIN Begin", "WIN start/-", "WIN 0/point", "WIN start/-", "WIN 0/cancel", "WIN End"},
       {7, 8}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    const std::int32_t before = doc_->LiveElementCount();
    StartPlace();
    c.run();
    EXPECT_EQ(probe_.log, c.log) << "PLACE gets no call for the interruption";
    ExpectPlaceWaits(c.pointer);
    drv_.Point(100, 50);
    EXPECT_EQ(drv_.Running(), "");
    EXPECT_EQ(placed_at_, (Vec2{100, 50}));
    EXPECT_EQ(probe_.log.back(), "PLACE End");
    EXPECT_EQ(doc_->LiveElementCount(), before + 1);
    EXPECT_EQ(doc_->Undo().success, 1);
    EXPECT_EQ(doc_->LiveElementCount(), before) << "the placement is one step";
    EXPECT_EQ(doc_->Redo().success, 1);
    EXPECT_TRUE(fe_.errors.empty());
  }
}

// What the waiting command shows over the drawing (an element in a display style, a marker)
// shows again when the view command ends, whether the view command redrew the drawing, painted
// the view afresh or only zoomed (which keeps it all along); shown once each, never twice.
TEST_F(ViewOverCommandTest, HighlightsAndMarkersComeBack) {
  EngineElement line;
  line.Define(0, 0, 10, 0);
  const std::int32_t id = doc_->AddElement(line, MakeAttributes(0, 1, 1, 1));
  doc_->CommitEdit();
  struct Case {
    const char* how;
    std::function<void()> run;
  };
  const Case kCases[] = {
      {"a redraw", [this] { drv_.Exec("REDRAW"); }},
      {"a repaint of the view, then Esc",
       [this] {
         drv_.Exec("WIN");
         app_.ViewControl().Repaint();
         EXPECT_TRUE(app_.Shown().Entries().empty());
         drv_.Cancel();
       }},
      {"a zoom, then Esc",
       [this] {
         drv_.Exec("WIN");
         app_.ViewControl().ZoomWindow(-50, -50, 50, 50);
         EXPECT_EQ(app_.Shown().Entries().size(), 2u) << "a zoom keeps them";
         drv_.Cancel();
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    StartPlace();
    doc_->ShowElement(id, 0);
    EngineMarker marker;
    marker.SetValue1(10);
    marker.SetValue2(0);
    marker.SetValue3(0.5);
    doc_->ShowMarker(1007, marker);
    const std::vector<ShownEntry> before = app_.Shown().Entries();
    c.run();
    ExpectPlaceWaits({40, 30});
    const std::vector<ShownEntry>& shown = app_.Shown().Entries();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(shown[0].kind, ShownEntry::Kind::kElement);
    EXPECT_EQ(shown[0].doc, doc_);
    EXPECT_EQ(shown[0].id, id);
    EXPECT_EQ(shown[0].style, 0);
    EXPECT_EQ(shown[1].kind, ShownEntry::Kind::kMarker);
    EXPECT_EQ(shown[1].marker_kind, 1007);
    EXPECT_EQ(shown[1].x, 10);
    EXPECT_EQ(shown[1].angle, 0.5);
    // The waiting command's own redraw drops them.
    doc_->Redraw();
    EXPECT_TRUE(app_.Shown().Entries().empty());
    const int shows = fe_.shows;
    drv_.Exec("VIEW");
    EXPECT_TRUE(app_.Shown().Entries().empty()) << "nothing dropped comes back";
    EXPECT_EQ(fe_.shows, shows);
    drv_.Cancel();
    EXPECT_EQ(drv_.Running(), "");
  }
}

// The record holds each element once, found by drawing and id wherever it stands: an element
// back to normal gives its place to the last entry, which is restyled and taken out there; a
// redraw under a view command shows each entry again once; a drawing that closes (under a view
// command too) takes its entries with it and the others are found where they then stand.
TEST_F(ViewOverCommandTest, TheRecordKeepsEachElementOnceThroughRemovalsAndAClosedDrawing) {
  auto add_line = [](EngineDocument& doc, double y) {
    EngineElement line;
    line.Define(0, y, 10, y);
    const std::int32_t id = doc.AddElement(line, MakeAttributes(0, 1, 1, 1));
    doc.CommitEdit();
    return id;
  };
  EngineDocument* second = &app_.AddDocument(std::make_unique<EngineDocument>());
  const std::int32_t d = add_line(*second, 0);
  app_.Activate(doc_);
  const std::int32_t a = add_line(*doc_, 0);
  const std::int32_t b = add_line(*doc_, 10);
  const std::int32_t c = add_line(*doc_, 20);
  ASSERT_EQ(a, d) << "the same id in both drawings";
  const std::map<std::pair<const EngineDocument*, std::int32_t>, char> names = {
      {{doc_, a}, 'A'}, {{doc_, b}, 'B'}, {{doc_, c}, 'C'}, {{second, d}, 'D'}};
  // The record as "A2 M": elements by name and style, markers as M.
  auto record = [&] {
    std::string out;
    for (const ShownEntry& e : app_.Shown().Entries()) {
      if (!out.empty()) out += ' ';
      if (e.kind == ShownEntry::Kind::kMarker) {
        out += 'M';
        continue;
      }
      const auto name = names.find({e.doc, e.id});
      out += name == names.end() ? '?' : name->second;
      out += std::to_string(e.style);
    }
    return out;
  };
  auto show = [](EngineDocument* doc, std::int32_t id, int style) {
    return [=] { doc->ShowElement(id, style); };
  };
  StartPlace();
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* record;
    int shows;  // display calls that reach the front end
  };
  const Step kSteps[] = {
      {"A, D on the second drawing, B, a marker and C shown",
       [&] {
         show(doc_, a, 2)();
         show(second, d, 2)();
         show(doc_, b, 2)();
         EngineMarker marker;
         marker.SetValue1(5);
         doc_->ShowMarker(1001, marker);
         show(doc_, c, 0)();
       },
       "A2 D2 B2 M C0", 5},
      {"A back to normal: the last entry takes its place", show(doc_, a, 1), "C0 D2 B2 M", 1},
      {"C restyled where it now stands", show(doc_, c, 2), "C2 D2 B2 M", 1},
      {"A back to normal again", show(doc_, a, 1), "C2 D2 B2 M", 1},
      {"a view command redraws over the waiting command", [this] { drv_.Exec("REDRAW"); },
       "C2 D2 B2 M", 4},
      {"the second drawing closes under a view command",
       [&] {
         drv_.Exec("WIN");
         EXPECT_EQ(app_.CloseDocument(second, /*ask=*/false), ExecStatus::kOk);
         drv_.Cancel();
       },
       "C2 B2 M", 0},
      {"B back to normal where it now stands", show(doc_, b, 1), "C2 M", 1},
      {"a redraw drops it all", [this] { doc_->Redraw(); }, "", 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.what);
    const int shows = fe_.shows;
    step.run();
    EXPECT_EQ(record(), step.record);
    EXPECT_EQ(fe_.shows - shows, step.shows);
    EXPECT_EQ(drv_.Running(), "PLACE");
    // The index agrees with the entries: each listed element is found at its own entry, the
    // others are not found.
    for (const auto& [key, name] : names) {
      const ShownEntry* found = app_.Shown().FindElement(key.first, key.second);
      const bool listed = std::any_of(
          app_.Shown().Entries().begin(), app_.Shown().Entries().end(), [&](const ShownEntry& e) {
            return e.kind == ShownEntry::Kind::kElement && e.doc == key.first && e.id == key.second;
          });
      ASSERT_EQ(found != nullptr, listed) << name;
      if (found != nullptr) {
        EXPECT_EQ(found->kind, ShownEntry::Kind::kElement) << name;
        EXPECT_EQ(found->doc, key.first) << name;
        EXPECT_EQ(found->id, key.second) << name;
      }
    }
  }
  EXPECT_TRUE(fe_.errors.empty());
}

// A view command started over a view command ends that one first: they never pile up, however
// often the user presses them. A command that is no view command ends everything, as before.
TEST_F(ViewOverCommandTest, ViewCommandsDoNotStackAndOtherCommandsStillEndTheWaitingOne) {
  StartPlace();
  for (int i = 0; i < EngineApp::kMaxNesting + 2; ++i) {
    drv_.Exec("WIN");
    ASSERT_EQ(drv_.Running(), "WIN");
    ASSERT_EQ(app_.RunningDepth(), 2);
  }
  drv_.Exec("VIEW");
  ExpectPlaceWaits({40, 30});
  EXPECT_EQ(probe_.log.back(), "VIEW start/-");

  drv_.Exec("WIN");
  drv_.Exec("UNDO");
  EXPECT_EQ(drv_.Running(), "");
  ASSERT_GE(probe_.log.size(), 3u);
  EXPECT_EQ(Log(probe_.log.end() - 3, probe_.log.end()),
            (Log{"WIN End", "PLACE End", "UNDO start/-"}));
  EXPECT_EQ(drv_.PromptText(), "");
  EXPECT_TRUE(app_.TempDrawing().items.empty());

  // With no command running, a view command runs on its own.
  drv_.Exec("WIN");
  EXPECT_EQ(app_.RunningDepth(), 1);
  drv_.Cancel();
  EXPECT_EQ(drv_.Running(), "");
  EXPECT_TRUE(fe_.errors.empty());
}

// The engine's own rubber box and the drag of a set come back too, following the pointer.
TEST_F(ViewOverCommandTest, RubberBoxAndDragComeBackAtThePointer) {
  EngineElement line;
  line.Define(0, 0, 10, 0);
  const std::int32_t id = doc_->AddElement(line, MakeAttributes(0, 1, 1, 1));
  doc_->CommitEdit();
  probe_.Add("BOX", {{kStateStart,
                      [this, id](std::int16_t& state, const EngineInput& in) {
                        ArmPoint("点２を指示", 0)(state, in);
                        app_.StartRubberBox(in.Document(), 1, app_.MakePoint(1, 2));
                        EngineEntySet set;
                        set.Add(id);
                        app_.StartDragElements(in.Document(), set, 0, 0);
                      }},
                     {0, OnPoint(kStateFinish)}});
  drv_.Exec("BOX");
  drv_.Move(20, 20);
  drv_.Exec("WIN");
  EXPECT_EQ(app_.TempDrawing().shape.kind, RubberShape::Kind::kNone);
  EXPECT_TRUE(app_.TempDrawing().drag_preview.empty());
  drv_.Move(30, 40);
  drv_.Cancel();
  EXPECT_EQ(drv_.Running(), "BOX");
  EXPECT_EQ(drv_.PromptText(), "点２を指示");
  const TemporaryDrawing& temp = app_.TempDrawing();
  EXPECT_EQ(temp.shape.kind, RubberShape::Kind::kBox);
  EXPECT_EQ(temp.shape.from, (Vec2{1, 2}));
  EXPECT_EQ(temp.shape.to, (Vec2{30, 40}));
  ASSERT_EQ(temp.drag_preview.size(), 1u);
  EXPECT_EQ(temp.drag_preview[0].element.StartPoint(), (Vec2{30, 40}));
  drv_.Point(30, 40);
  EXPECT_EQ(drv_.Running(), "");
}

}  // namespace
}  // namespace zelvart::engine::testing
