// Tests of the drawing-file and view commands driven the way a user drives them.
#include "commands/view_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/class_user_cad.h"
#include "engine/headless/input_driver.h"
#include "host/host_test_env.h"
#include "platform/files.h"
#include "platform/temp_dir.h"

namespace zelvart {
namespace {

using testing::HostTest;

// Inside the fixture `engine` alone is the inherited object and `engine::` the namespace. The
// engine and host come from the base class, so they exist before cad and driver are built on them
// and outlive both.
class ViewFileCommandsTest : public HostTest {
 protected:
  ViewFileCommandsTest() : cad(engine), driver(engine, &host) {}

  // Opens a drawing whose extents are exactly (0, 0) to (100, 50) and sets the view to centre (0,
  // 0), scale 1. The line is committed as an edit of its own, so one undo of a later edit leaves
  // it in place. Calling it again opens another drawing and resets the view.
  engine::EngineDocument& DrawingWithLine() {
    engine::EngineDocument& doc = NewDrawing("plan.zrw");
    engine::EngineElement line;
    line.Define(0, 0, 100, 50);
    doc.AddElement(line, {});
    doc.CommitEdit();
    // One drawing unit per pixel, so screen distances equal drawing distances.
    engine.ViewControl().transform().Set(0, 0, 1.0);
    return doc;
  }
  // Returns the live transform by reference, so every call sees the view as the last command left
  // it.
  const engine::ViewTransform& View() { return engine.ViewControl().transform(); }

  ClassUserCAD cad;
  engine::InputDriver driver;
};

// One direction reaching 3 is enough, whatever its sign, and exactly 3 counts. The directions are
// taken one by one, not as a distance: (-2, 2.5) is about 3.2 long and is still refused. A refusal
// beeps and ends the command, while a zoom starts over at the first corner.
TEST_F(ViewFileCommandsTest, ZoomNeedsCornersThreeScreenUnitsApartInEitherDirection) {
  struct Case {
    double dx, dy;
    bool zooms;
  } cases[] = {{2, 10, true}, {3, 0, true}, {0, -3, true}, {2, 2, false}, {-2, 2.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    DrawingWithLine();
    // The counter runs on through all the cases, so each one compares with its own starting value.
    int beeps = front_end.beeps;
    driver.Exec("_ZOOM");
    EXPECT_EQ(driver.PromptText(), std::string("隅点１を指示") + kStopButtonText);
    driver.Point(10, 10);
    EXPECT_EQ(driver.PromptText(), std::string("隅点２を指示") + kStopButtonText);
    driver.Point(10 + c.dx, 10 + c.dy);
    if (c.zooms) {
      // The new centre is the midpoint of the corners: for (2, 10) they are (10, 10) and (12, 20),
      // so x becomes 11.
      EXPECT_DOUBLE_EQ(View().centre_x(), 10 + c.dx / 2);
      EXPECT_EQ(driver.Running(), "_ZOOM");  // asks for a new first corner
      EXPECT_EQ(driver.PromptText(), std::string("隅点１を指示") + kStopButtonText);
      driver.Button(0);
    } else {
      EXPECT_EQ(front_end.beeps, beeps + 1);
      // DrawingWithLine put the centre back to 0 for this case, so 0 here means the view was not
      // touched.
      EXPECT_DOUBLE_EQ(View().centre_x(), 0);
    }
    EXPECT_EQ(driver.Running(), "");
  }
}

// Each command is first taken to its second point. Step 1 after the pick and the click shows that
// neither was taken as that point and that the first point was not dropped.
TEST_F(ViewFileCommandsTest, ZoomAndPanIgnorePicksAndClicksAndEndOnCancel) {
  DrawingWithLine();
  driver.SetStrict(false);
  for (const char* name : {"_ZOOM", "_SCROOL"}) {
    SCOPED_TRACE(name);
    driver.Exec(name);
    driver.Point(0, 0);
    // Sent straight to the engine, not through the driver.
    engine.SendPick(1, 50, 25);
    engine.SendClick(1, 50, 25);
    EXPECT_EQ(driver.Running(), name);
    EXPECT_EQ(driver.Step(), 1);
    driver.Cancel();
    EXPECT_EQ(driver.Running(), "");
  }
}

// The vector is (30 - 10, 50 - 10) = (20, 40). The drawing moves along it, so the view centre
// moves the other way, from (0, 0) to (-20, -40). The command then asks for a new first point
// until it is stopped.
TEST_F(ViewFileCommandsTest, PanMovesByTheVectorAndStartsOver) {
  DrawingWithLine();
  driver.Exec("_SCROOL");
  EXPECT_EQ(driver.PromptText(), std::string("ここを") + kStopButtonText);
  driver.Point(10, 10);
  EXPECT_EQ(driver.PromptText(), std::string("ここまで") + kStopButtonText);
  driver.Point(30, 50);
  // What was shown at (10, 10) is now shown where (30, 50) was.
  EXPECT_DOUBLE_EQ(View().centre_x(), -20);
  EXPECT_DOUBLE_EQ(View().centre_y(), -40);
  EXPECT_EQ(driver.PromptText(), std::string("ここを") + kStopButtonText);
  driver.Button(0);
  EXPECT_EQ(driver.Running(), "");
}

// A left click multiplies the scale by 1.5 and a right click by 0.5: 1.0, then 1.5, then 0.75. The
// two are not inverses, so one of each does not bring the old scale back. Only the stop button
// ends the command here; cancel does not.
TEST_F(ViewFileCommandsTest, ZoomingByClicks) {
  DrawingWithLine();
  driver.SetStrict(false);
  driver.Exec("_ZOOMING");
  EXPECT_EQ(driver.PromptText(), std::string("左ｸﾘｯｸ＝拡大  右ｸﾘｯｸ＝縮小") + kStopButtonText);
  driver.Cancel();  // ignored: keeps waiting
  EXPECT_EQ(driver.Running(), "_ZOOMING");
  driver.Click(1, 0, 0);
  EXPECT_DOUBLE_EQ(View().scale(), 1.5);
  driver.Click(2, 0, 0);
  EXPECT_DOUBLE_EQ(View().scale(), 0.75);
  driver.Button(0);
  EXPECT_EQ(driver.Running(), "");

  // Another button (the window reports only 1 and 2) ends the command without zooming.
  engine::EngineInput::Data middle;
  middle.event_code = engine::kEventClick;
  middle.button = 3;
  std::int16_t state = 0;
  // Calls the command's procedure directly, since the usual click path cannot deliver button 3.
  // The procedure reports the end of the command through `state`, which therefore starts at a
  // value other than the finish state.
  cmdZooming_Proc(engine, *cad.Command("_ZOOMING"), state, engine::EngineInput(middle));
  EXPECT_EQ(state, engine::kStateFinish);
  EXPECT_DOUBLE_EQ(View().scale(), 0.75);
}

// The fit leaves no margin: the centre is the middle of the extents, and the scale is the largest
// at which both directions still fit.
TEST_F(ViewFileCommandsTest, BaseViewZoomsExactlyToTheExtents) {
  driver.Exec("_BASEVIEW");  // no drawing: just finishes
  EXPECT_EQ(driver.Running(), "");
  NewDrawing();
  // A centre that no fit would give by chance, so that an unwanted zoom on the empty drawing would
  // show.
  engine.ViewControl().transform().Set(7, 7, 1.0);
  driver.Exec("_BASEVIEW");  // empty drawing: no zoom
  EXPECT_DOUBLE_EQ(View().centre_x(), 7);
  DrawingWithLine();
  driver.Exec("_BASEVIEW");
  EXPECT_DOUBLE_EQ(View().centre_x(), 50);
  EXPECT_DOUBLE_EQ(View().centre_y(), 25);
  // Width and height each allow a scale of their own; the smaller one is used, as the larger would
  // cut the line off in the other direction.
  EXPECT_DOUBLE_EQ(View().scale(), std::min(View().width() / 100.0, View().height() / 50.0));
  EXPECT_EQ(driver.Running(), "");
}

// The point is committed apart from the line, so there are two undo steps and one undo takes the
// count from 2 to 1.
TEST_F(ViewFileCommandsTest, UndoRedoStepAndBeepWhenThereIsNothing) {
  engine::EngineDocument& doc = DrawingWithLine();
  engine::EngineElement p;
  p.Define(5, 5);
  doc.AddElement(p, {});
  doc.CommitEdit();
  int repaints = front_end.repaints;
  driver.Exec("_UNDO");
  EXPECT_EQ(doc.LiveElementCount(), 1);
  driver.Exec("_REDO");
  EXPECT_EQ(doc.LiveElementCount(), 2);
  EXPECT_EQ(front_end.beeps, 0);
  driver.Exec("_REDO");  // nothing to redo: beep, still repainted and finished
  EXPECT_EQ(front_end.beeps, 1);
  // Three commands ran, and each repainted once, including the redo that had nothing to do.
  EXPECT_EQ(front_end.repaints, repaints + 3);
  EXPECT_EQ(driver.Running(), "");
}

// Having no drawing is not the same as having nothing to undo: there is no beep and no error, and
// the command reports success.
TEST_F(ViewFileCommandsTest, UndoRedoRefreshWithoutADrawingJustFinish) {
  for (const char* name : {"_UNDO", "_REDO", "_REFRESH"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(driver.Exec(name), engine::ExecStatus::kOk);
    EXPECT_EQ(driver.Running(), "");
  }
  EXPECT_TRUE(front_end.errors.empty());
  EXPECT_EQ(front_end.beeps, 0);
}

// A refresh of the view is done every time; the redraw comes on top only when the drawing has
// changed since it was last marked as redrawn. The counts are therefore 1 for the first run and 2
// for the second, 3 in all.
TEST_F(ViewFileCommandsTest, RefreshRedrawsOnlyWhenNeeded) {
  engine::EngineDocument& doc = DrawingWithLine();
  // Adding the line left the drawing due for a redraw, which would make the first refresh count 2.
  doc.MarkRedrawn();
  int redraws = front_end.redraws;
  driver.Exec("_REFRESH");
  EXPECT_EQ(front_end.redraws, redraws + 1);  // the view refresh only
  engine::EngineElement p;
  p.Define(5, 5);
  doc.AddElement(p, {});
  driver.Exec("_REFRESH");
  EXPECT_EQ(front_end.redraws, redraws + 3);  // redraw and refresh
}

// The command takes its path from Globals().CurrentDrawingPath, so that must be set before each
// run. An empty path is passed over without an error, while a missing file gives one error naming
// it. In both cases the open drawing stays and the command finishes.
TEST_F(ViewFileCommandsTest, OpenOpensTheCurrentPathOnceAndFinishes) {
  testing::TempDir dir;
  std::string path = dir.Put("plate.dxf",
                             "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n"
                             "11\n10\n21\n0\n0\nENDSEC\n0\nEOF\n");
  Globals().CurrentDrawingPath = path;
  EXPECT_EQ(driver.Exec("@OPNZRW"), engine::ExecStatus::kOk);
  ASSERT_NE(engine.ActiveDocument(), nullptr);
  EXPECT_EQ(engine.ActiveDocument()->FilePath(), path);
  EXPECT_EQ(engine.ActiveDocument()->LiveElementCount(), 1);
  EXPECT_EQ(engine.Documents().size(), 1u);
  EXPECT_EQ(driver.Running(), "");

  Globals().CurrentDrawingPath = "";  // a cancelled dialog: nothing opens
  driver.Exec("@OPNZRW");
  EXPECT_EQ(engine.Documents().size(), 1u);

  Globals().CurrentDrawingPath = dir.File("missing.dxf");
  driver.Exec("@OPNZRW");
  EXPECT_EQ(engine.Documents().size(), 1u);
  ASSERT_EQ(front_end.errors.size(), 1u);
  EXPECT_NE(front_end.errors[0].find("missing.dxf"), std::string::npos);
  EXPECT_EQ(driver.Running(), "");
}

// The path it is given is read as the system reads it, and the drawing holds that reading: ".."
// after a link to a folder (alone, or at the end of a chain) goes up from where the link leads;
// a link to a file keeps its name; a name through a missing folder opens nothing.
TEST_F(ViewFileCommandsTest, OpenReadsThePathAsTheSystemDoes) {
  // The two D.dxf files differ in their number of lines, one at the top and two under real, so the
  // element count tells which was read. Dropping "lnk/.." from the text of the path would lead to
  // the top one; following the link to real/sub and going up leads to real.
  testing::TempDir dir;
  std::filesystem::create_directories(dir.File("real/sub"));
  const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n";
  const std::string head = "0\nSECTION\n2\nENTITIES\n", tail = "0\nENDSEC\n0\nEOF\n";
  dir.Put("D.dxf", head + line + tail);
  dir.Put("real/D.dxf", head + line + line + tail);
  for (const auto& [name, to] : std::vector<std::pair<std::string, std::string>>{
           {"lnk", "real/sub"}, {"c1", "lnk"}, {"flink.dxf", "real/D.dxf"}}) {
    // The targets are relative, so the system reads them from the folder that holds the link. c1
    // leads to lnk and from there to real/sub.
    std::filesystem::create_symlink(to, dir.File(name));
  }
  // The temporary folder may itself lie behind a link, so the expected paths are built on its
  // resolved form.
  const std::string d = platform::ResolvedPath(dir.path());
  const struct {
    const char* name;
    std::string opened;  // "" when nothing is
  } cases[] = {
      {"lnk/../D.dxf", d + "/real/D.dxf"},
      {"c1/../D.dxf", d + "/real/D.dxf"},
      {"flink.dxf", d + "/flink.dxf"},
      {"nosuch/../D.dxf", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors add up over the cases; cleared, the refused case counts only its own.
    front_end.errors.clear();
    Globals().CurrentDrawingPath = dir.File(c.name);
    driver.Exec("@OPNZRW");
    if (c.opened.empty()) {
      EXPECT_EQ(engine.Documents().size(), 0u);
      EXPECT_EQ(front_end.errors.size(), 1u);
    } else {
      // The command writes the path it resolved back to the global, so the global and the drawing
      // agree.
      EXPECT_EQ(Globals().CurrentDrawingPath, c.opened);
      ASSERT_NE(engine.ActiveDocument(), nullptr);
      EXPECT_EQ(engine.ActiveDocument()->FilePath(), c.opened);
      EXPECT_EQ(engine.ActiveDocument()->LiveElementCount(), 2);
    }
    // Leaves no drawing open, since the refused case expects a count of zero.
    for (engine::EngineDocument* doc : engine.Documents()) engine.CloseDocument(doc, false);
  }
}

// The global is a number, but the drawing's info holds it as text, "0" or "1". The path includes
// the value, giving scratch0.zrw and scratch1.zrw, so each pass adds a drawing of its own. The
// other keys checked are the same in both passes.
TEST_F(ViewFileCommandsTest, NewDrawingTakesKeySevenAsTheGlobalHoldsIt) {
  for (double arg7 : {0.0, 1.0}) {
    Globals().CurrentDrawingPath = "scratch" + std::to_string(static_cast<int>(arg7)) + ".zrw";
    Globals().NewDrawingArg7 = arg7;
    std::size_t before = engine.Documents().size();
    driver.Exec("@DNEWZRW");
    ASSERT_EQ(engine.Documents().size(), before + 1);
    engine::EngineDocument* doc = engine.ActiveDocument();
    EXPECT_EQ(doc->FilePath(), Globals().CurrentDrawingPath);
    EXPECT_EQ(doc->Info().at("arg7"), arg7 == 0 ? "0" : "1");
    EXPECT_EQ(doc->Info().at("arg1"), "基図");
    EXPECT_EQ(doc->Info().at("arg2"), "841");
    EXPECT_EQ(driver.Running(), "");
  }
}

// The zoom is stopped while it waits for its second corner. Afterwards nothing may be left of it:
// no running command, no input awaited and no prompt.
TEST_F(ViewFileCommandsTest, StopEndsTheRunningCommandCancelsInputAndFocusesTheEngine) {
  DrawingWithLine();
  int focus = front_end.focus_requests;
  driver.Exec("@STOP");  // nothing running: still finishes and focuses
  EXPECT_EQ(front_end.focus_requests, focus + 1);
  driver.Exec("_ZOOM");
  driver.Point(1, 1);
  driver.Exec("@STOP");
  EXPECT_EQ(driver.Running(), "");
  EXPECT_FALSE(driver.Armed());
  EXPECT_TRUE(driver.PromptText().empty());
}

// The view commands run over a command that waits (here the tally's window at its second
// corner, its window preview shown) and give it back as it was, however they end; undo and redo
// end it.
TEST_F(ViewFileCommandsTest, ViewCommandsRunOverTheWaitingCommandUndoAndRedoEndIt) {
  // The view is put back to centre 0 and scale 1 for each case, so any difference afterwards comes
  // from the view command alone. A null `use` marks the commands that end the waiting one; an
  // empty one marks those that finish without input.
  DrawingWithLine();
  struct Case {
    const char* name;
    std::function<void()> use;  // what the user does in the view command, ending it
    bool view_changes;
  };
  const Case kCases[] = {
      {"_REFRESH", [] {}, false},
      {"_BASEVIEW", [] {}, true},
      {"_SCROOL",
       [&] {
         driver.Point(0, 0);
         driver.Point(10, 0);
         driver.Cancel();
       },
       true},
      {"_ZOOMING",
       [&] {
         driver.Click(1, 0, 0);
         driver.Cancel();  // ignored, as without a waiting command
         EXPECT_EQ(driver.Running(), "_ZOOMING");
         driver.Button(0);
       },
       true},
      {"_ZOOM",
       [&] {
         driver.Point(0, 0);
         driver.Point(20, 20);
         driver.Cancel();
       },
       true},
      {"_UNDO", nullptr, false},
      {"_REDO", nullptr, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine.ViewControl().transform().Set(0, 0, 1.0);
    driver.Exec("HaniSelect");
    driver.Point(-5, -5);
    // Moving the pointer after the first corner brings up the window preview, whose survival or
    // removal is checked below.
    driver.Move(30, 30);
    ASSERT_EQ(driver.Step(), 1);
    // The command's own flag must agree with what the table expects of it.
    EXPECT_EQ(cad.Command(c.name)->RunsOverCommands(), c.use != nullptr);
    driver.Exec(c.name);
    if (c.use == nullptr) {  // undo and redo: the window is given up
      EXPECT_EQ(driver.Running(), "");
      EXPECT_FALSE(driver.Armed());
      // With the window given up its preview must go too, or a box would stay on screen that no
      // command owns.
      EXPECT_EQ(engine.TempDrawing().shape.kind, engine::RubberShape::Kind::kNone);
      continue;
    }
    c.use();
    // Only x and the scale are compared, which is enough for these cases: the pan is horizontal
    // and takes x to -10, the click takes the scale to 1.5, and the zoom window and the extents
    // centre on x = 10 and x = 50.
    EXPECT_EQ(View().centre_x() != 0 || View().scale() != 1.0, c.view_changes);
    EXPECT_EQ(driver.Running(), "HaniSelect");
    // A depth of 1 means that the view command is gone and only the waiting command is left.
    EXPECT_EQ(engine.RunningDepth(), 1);
    EXPECT_EQ(driver.Step(), 1);
    EXPECT_EQ(driver.PromptText(), "隅点２を指示");
    EXPECT_EQ(driver.Mode(), engine::kModePointOrPick);
    EXPECT_EQ(engine.TempDrawing().shape.kind, engine::RubberShape::Kind::kBox);
    // The first corner is still the one given before the view command, so none of the points meant
    // for that command reached the window.
    EXPECT_EQ(engine.TempDrawing().shape.from, (engine::Vec2{-5, -5}));
    driver.Cancel();
    EXPECT_EQ(driver.Running(), "");
  }
  EXPECT_TRUE(front_end.errors.empty());
}

}  // namespace
}  // namespace zelvart
