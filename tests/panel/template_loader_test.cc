// The sheet template loader: a template drawing in frm/ becomes the template entity table;
// missing or unreadable templates leave the table and the user's drawing alone.
#include "panel/template_loader.h"

#include <cmath>

#include "engine/io/native_format.h"
#include "engine/text_format.h"
#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

using engine::EngineAttributes;
using engine::EngineDocument;
using engine::EngineElement;

// The template's file name is what follows the dollar sign, with the blanks around it dropped: "$
// f4-1 " leads to frm/f4-1.zrw. The padded text before the sign plays no part in the path.
const std::string kChoice = "書式A" + std::string(30, ' ') + "$ f4-1 ";

// Every test starts with one open drawing, the user's, so that a load can be checked for leaving
// it active and for leaving no other document behind.
class TemplateLoaderTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The user's drawing is open and active.
    auto user = std::make_unique<EngineDocument>(Path("plan.zrw"));
    EngineElement line;
    line.Define(0, 0, 1, 1);
    user->AddElement(line, EngineAttributes(0, 1, 1, 1));
    // The engine owns the drawing from here on; user_ only points at it and is compared with the
    // active document after each load.
    user_ = &engine_.AddDocument(std::move(user));
  }

  // A template with a point, a line, an arc, a text, an ellipse and a deleted line.
  std::string WriteTemplate(const std::string& name) {
    // This document is built on its own and never added to the engine, so writing the template
    // does not count as having it open.
    EngineDocument doc(Path("frm/" + name + ".zrw"));
    // One element is redefined for each entity, and the number of arguments to Define picks the
    // kind: two make a point, four a line, five an arc, three a text, seven an ellipse.
    EngineElement el;
    el.Define(5, 6);
    doc.AddElement(el, EngineAttributes(0, 2, 1, 1));
    el.Define(0, 0, 100, 50);
    doc.AddElement(el, EngineAttributes(0, 3, 2, 1));
    el.Define(10, 20, 5, 0.5, 1.5);
    doc.AddElement(el, EngineAttributes(0, 4, 1, 1));
    engine::EngineTextAttributes ta;
    ta.SetX(30);
    ta.SetY(40);
    ta.SetHeight(3.5);
    ta.SetWidth(1);
    ta.SetAngle(0.25);
    ta.SetFormat(engine::MakeTextFormat(1, 2));
    el.Define(ta, "$工事名", 1);
    doc.AddElement(el, EngineAttributes(0, 7, 1, 1));
    el.Define(0, 0, 10, 5, 0, 0, 6.28318530718);
    doc.AddElement(el, EngineAttributes(0, 1, 1, 1));
    el.Define(0, 0, 9, 9);
    // The inner call adds the line and returns its id, which is then deleted, so the file is
    // written from a drawing that has had a deletion.
    doc.DeleteElement(doc.AddElement(el, EngineAttributes(0, 1, 1, 1)));
    const std::string path = Path("frm/" + name + ".zrw");
    // The folder has to exist before the file is written into it.
    platform::CreateFolders(Path("frm"));
    EXPECT_TRUE(platform::WriteFileKeepingOldBytes(path, engine::io::WriteNative(doc)));
    return path;
  }

  EngineDocument* user_ = nullptr;
};

TEST_F(TemplateLoaderTest, FillsTheTableAndClosesTheTemplate) {
  const std::string path = WriteTemplate("f4-1");
  const TemplateLoadResult r = LoadSheetTemplateFrom(engine_, kChoice, dir_.path(), &app());
  EXPECT_EQ(r.outcome, TemplateLoadOutcome::kLoaded);
  EXPECT_EQ(r.path, path);
  EXPECT_FALSE(app().Busy());
  EXPECT_EQ(engine_.ActiveDocument(), user_);
  EXPECT_EQ(engine_.FindDocument(path), nullptr);
  // Six entities were added; point, line, arc and text remain, in the order they were drawn, which
  // is what the indexes below rely on.
  ASSERT_EQ(TemplateCount(), 4);  // the ellipse and the deleted line are left out
  const std::vector<TemplateEntity>& t = TemplateTable();
  EXPECT_EQ(t[0].Kind, 1);
  EXPECT_EQ(t[0].CentreX, 5);
  EXPECT_EQ(t[0].Colour, 2);
  EXPECT_EQ(t[1].Kind, 2);
  EXPECT_EQ(t[1].X2, 100);
  EXPECT_EQ(t[1].Y2, 50);
  EXPECT_EQ(t[1].LineType, 2);
  EXPECT_EQ(t[2].Kind, 3);
  EXPECT_EQ(t[2].Radius, 5);
  // The last argument of the arc is its sweep and not its end angle: started at 0.5, the table
  // still holds 1.5 and not 1.0.
  EXPECT_DOUBLE_EQ(t[2].SweepAngle, 1.5);
  EXPECT_EQ(t[3].Kind, 6);
  EXPECT_EQ(t[3].Text, "$工事名");
  EXPECT_EQ(t[3].TextHeight, 3.5);
  EXPECT_DOUBLE_EQ(t[3].TextAngle, 0.25);
  EXPECT_EQ(t[3].HAlign, 1);
  EXPECT_EQ(t[3].VAlign, 2);
  EXPECT_EQ(t[3].Colour, 7);
  EXPECT_FALSE(t[3].X1 == t[3].X2 && t[3].Y1 == t[3].Y2);  // vertices 0 and 8 differ
}

TEST_F(TemplateLoaderTest, FailuresKeepTheTableAndTheUsersDrawing) {
  WriteTemplate("f4-1");
  // A good load first fills the table with four entries; without it the count checked after each
  // failure would prove nothing.
  ASSERT_EQ(LoadSheetTemplateFrom(engine_, kChoice, dir_.path(), &app()).outcome,
            TemplateLoadOutcome::kLoaded);
  // The file exists but holds no drawing, which sets kOpenFailed apart from kMissingFile.
  PutLines("frm/broken.zrw", {"not a drawing"});
  struct Case {
    std::string choice;
    TemplateLoadOutcome outcome;
  };
  const Case cases[] = {
      {"書式A without a dollar", TemplateLoadOutcome::kNoChoice},
      {"x$", TemplateLoadOutcome::kNoChoice},
      {"x$missing", TemplateLoadOutcome::kMissingFile},
      {"x$broken", TemplateLoadOutcome::kOpenFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(LoadSheetTemplateFrom(engine_, c.choice, dir_.path(), &app()).outcome, c.outcome);
    EXPECT_EQ(TemplateCount(), 4);
    EXPECT_FALSE(app().Busy());
    EXPECT_EQ(engine_.ActiveDocument(), user_);
    // A failed open must not leave a half-opened document in the engine: the user's drawing stays
    // the only one.
    EXPECT_EQ(engine_.Documents().size(), 1u);
  }
}

TEST_F(TemplateLoaderTest, ATemplateTheUserHasOpenStaysOpen) {
  const std::string path = WriteTemplate("f4-1");
  engine::EngineArgList args;
  args.SetItem(0, path);
  ASSERT_EQ(engine_.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
  // The user's drawing is brought to the front again, so the last check can tell whether the load
  // gave the active place back to it and not to the template.
  engine_.Activate(user_);
  EXPECT_EQ(LoadSheetTemplateFrom(engine_, kChoice, dir_.path(), &app()).outcome,
            TemplateLoadOutcome::kLoaded);
  // The load may close only a document it opened itself; this one was open before, so it has to
  // survive.
  EXPECT_NE(engine_.FindDocument(path), nullptr);
  EXPECT_EQ(engine_.ActiveDocument(), user_);
}

// Window events run while the template is open; what the main window's 開く or close box asks
// then waits until the template is closed and the user's drawing is active again.
TEST_F(TemplateLoaderTest, RequestsDuringTheLoadWaitForItsEnd) {
  const std::string path = WriteTemplate("f4-1");
  bool busy = false;
  // Starts as true, and active_when_done as null, so the checks at the end fail if the deferred
  // call never runs.
  bool template_open_when_done = true;
  EngineDocument* active_when_done = nullptr;
  bool done = false;
  // Has to be queued before the load, whose own event pumping runs it while the template is open.
  loop().AtNextPump([&] {
    busy = app().Busy();
    app().AfterBusy([&] {
      done = true;
      template_open_when_done = engine_.FindDocument(path) != nullptr;
      active_when_done = engine_.ActiveDocument();
    });
  });
  EXPECT_EQ(LoadSheetTemplateFrom(engine_, kChoice, dir_.path(), &app()).outcome,
            TemplateLoadOutcome::kLoaded);
  EXPECT_TRUE(busy);
  EXPECT_FALSE(done) << "ran inside the load";
  // No time passes, but the loop gets its turn; the deferred call runs here and not on the way out
  // of the load.
  loop().Advance(0);
  EXPECT_TRUE(done);
  EXPECT_FALSE(template_open_when_done);
  EXPECT_EQ(active_when_done, user_);
}

TEST_F(TemplateLoaderTest, ThePanelStopsATallyOfAnOrderSheetWithoutItsTemplate) {
  PutLines("mykey.dat", {"4"});
  ComMenu_Form& panel = OpenPanel();
  boxes().Expect("警告", "部品ﾘｽﾄの書式ﾌｧｲﾙが存在しません!!", ui::Answer::kOk);
  EXPECT_FALSE(panel.LoadSheetTemplate());
  // Nothing but the file on disk changes between the two calls, so a missing template can be put
  // in place and the tally tried again without reopening the panel.
  WriteTemplate("f4-1");
  EXPECT_TRUE(panel.LoadSheetTemplate());
  EXPECT_EQ(TemplateCount(), 4);

  // The parts list uses no template: nothing to stop.
  PutLines("mykey.dat", {"0"});
  // The panel is already open, so the layout number is set directly as well. With Combo4 emptied
  // there is no template to choose, and layout 0 must still let the tally go on.
  Globals().LayoutNumber = 0;
  panel.Combo4.Clear();
  EXPECT_TRUE(panel.LoadSheetTemplate());
  EXPECT_TRUE(boxes().Pending().empty());
}

}  // namespace
}  // namespace zelvart::testing
