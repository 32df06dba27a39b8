// The drawing-edit commands in the window: the stretch preview following the pointer and the
// four dialogs (bulk colour change, text size, distance, element information) as the user sees
// them. Screenshots are written for people to look at.
#include <QPushButton>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "commands/color_chg_form.h"
#include "commands/measure_forms.h"
#include "commands/moji_size_form.h"
#include "engine/text_box.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::Screenshot;
using testing::Wait;
using testing::WaitFor;
using testing::WaitUntil;

// Starts a new window on edit_commands.dxf for each test, with scripted message boxes and file
// dialogs in place of real ones. The tests start commands from panel buttons or by name, feed
// picks and points straight to the engine, then read back the engine's state or the loaded form.
class EditCommandsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApp();
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = std::string(ZELVART_TEST_DATA) + "/dxf/edit_commands.dxf";
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    session_ = testing::StartWindow(options, QSize(1200, 800));
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use panel_ and
    // engine_ without checking them.
    ASSERT_TRUE(panel_ != nullptr && panel_->DrawingSeen == 1);
    engine_ = Globals().EngineRoot;
  }
  // The result holds only for the current zoom, so call it again after the view's zoom changes.
  QPoint Pixel(double x, double y) { return testing::ViewPixel(session_->window(), x, y); }
  void MoveTo(double x, double y) { testing::MoveOver(session_->window().view(), Pixel(x, y)); }
  // Runs `open`, which shows the modal form F; screenshots the form once it shows, then closes
  // it with its OK button.
  template <class F>
  void CloseWhenShown(const std::string& shot, const std::function<void()>& open) {
    // The watcher has to exist before `open` runs, because a modal form keeps `open` from
    // returning until it is closed. Returning false declines a window that is not F's and leaves
    // the watcher waiting.
    testing::AnswerWhenShown user(shot, [this, shot](QWidget* w) {
      F* form = session_->forms().Loaded<F>();
      if (form == nullptr || session_->binder().WindowOf(*form) != w) return false;
      Screenshot(*w, shot);
      form->Command1.UserClick();
      return true;
    });
    open();
  }

  zelvart::testing::ProgramFolder app_;
  ui::ScriptedMessageBoxes boxes_{false};
  ui::ScriptedFileDialogs dialogs_{false};
  // Declared after the folder, boxes and dialogs so that it is destroyed before them; its options
  // hold pointers to boxes_ and dialogs_.
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
  engine::EngineApp* engine_ = nullptr;
};

TEST_F(EditCommandsWindowTest, TheStretchPreviewFollowsThePointer) {
  auto* stretch = qobject_cast<QPushButton*>(session_->binder().WidgetOf(panel_->Command58));
  ASSERT_NE(stretch, nullptr);
  stretch->click();
  ASSERT_TRUE(WaitFor([&] { return engine_->PromptText() == "伸縮要素を指示"; }));
  ASSERT_EQ(engine_->SendPick(3, 235.355, 35.355), engine::InputStatus::kDelivered);
  MoveTo(150, 30);
  EXPECT_TRUE(
      WaitUntil("the stretch preview", [&] { return engine_->TempDrawing().items.size() == 1; }));
  // The wait above only records a failure and goes on, so this assertion guards the items[0]
  // below.
  ASSERT_EQ(engine_->TempDrawing().items.size(), 1u);
  EXPECT_EQ(engine_->TempDrawing().items[0].attrs.Colour(), 2);
  Screenshot(session_->window(), "stretch_preview");
  MoveTo(170, 48);
  // The size is tested again on each poll, since items[0] may only be read while the preview holds
  // an item.
  EXPECT_TRUE(WaitUntil("the preview to follow the pointer", [&] {
    return engine_->TempDrawing().items.size() == 1 &&
           engine_->TempDrawing().items[0].element.SweepAngle() > 2.0;
  }));
  EXPECT_GT(engine_->TempDrawing().items[0].element.SweepAngle(), 2.0);
  engine_->SendCancel();
}

TEST_F(EditCommandsWindowTest, TheFourDialogs) {
  auto* colours = qobject_cast<QPushButton*>(session_->binder().WidgetOf(panel_->Command26));
  ASSERT_NE(colours, nullptr);
  colours->click();
  ColorChg_Form* change = nullptr;
  // The assignment is intended: the wait ends when the form is loaded, and `change` then points to
  // it. This form does not block the click that opens it, so CloseWhenShown is not needed.
  ASSERT_TRUE(WaitFor([&] { return (change = session_->forms().Loaded<ColorChg_Form>()); }));
  Wait(100);
  Screenshot(*session_->binder().WindowOf(*change), "dialog_colour_change");
  change->Command2.UserClick();

  session_->window().RunCommand("MojiSizeEdit");
  ASSERT_EQ(engine_->SendPick(13, 150, -60), engine::InputStatus::kDelivered);
  MojiSize_Form* size = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (size = session_->forms().Loaded<MojiSize_Form>()); }));
  Wait(100);
  EXPECT_EQ(size->Text1.Text(), "10");
  Screenshot(*session_->binder().WindowOf(*size), "dialog_text_size");
  size->Command2.UserClick();
  engine_->SendCancel();

  session_->window().RunCommand("KYORI");
  engine_->SendPoint(0, 0);
  // Only the second point opens the modal form, so only it goes through the helper. The points 0,0
  // and 3,4 lie 5 apart.
  CloseWhenShown<Kyori_Form>("dialog_distance", [&] { engine_->SendPoint(3, 4); });
  EXPECT_EQ(session_->forms().Loaded<Kyori_Form>(), nullptr);
  engine_->SendCancel();

  session_->window().RunCommand("YousoInfo");
  CloseWhenShown<Youso_Form>("dialog_element_info", [&] { engine_->SendPick(2, 30, 50); });
  EXPECT_EQ(session_->forms().Loaded<Youso_Form>(), nullptr);
  engine_->SendCancel();
}

// A text narrowed in the text size dialog (height 6, character width 3) keeps its characters
// side by side inside its box on screen.
TEST_F(EditCommandsWindowTest, ANarrowedTextKeepsItsCharactersInItsBox) {
  session_->window().RunCommand("MojiSizeEdit");
  ASSERT_EQ(engine_->SendPick(13, 150, -60), engine::InputStatus::kDelivered);
  MojiSize_Form* size = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (size = session_->forms().Loaded<MojiSize_Form>()); }));
  // Selecting everything first makes the typed text replace the old value instead of adding to it.
  size->Text1.SelectAll();
  size->Text1.UserType("6");
  size->Text2.SelectAll();
  size->Text2.UserType("3");
  size->Text4.SelectAll();
  size->Text4.UserType("G2");
  size->Command1.UserClick();
  engine_->SendCancel();

  engine::EngineDocument* doc = engine_->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const engine::EngineTextAttributes text = doc->GetTextAttributes(13).value();
  EXPECT_EQ(text.Text(), "G2");
  EXPECT_EQ(text.Height(), 6);
  // Width is kept as a ratio to the height: the typed 3 over height 6 gives 0.5.
  EXPECT_EQ(text.Width(), 0.5);
  const auto box = engine::TextBoxVertices(text);
  EXPECT_DOUBLE_EQ(box[2].x - box[0].x, 3);  // two half-width characters, 1.5 each

  DrawingView& view = session_->window().view();
  // Zooming to the box plus a margin of 1 spreads a text 3 units wide over many pixels, so a slack
  // of two pixels stays small beside it.
  ASSERT_TRUE(
      view.ActiveView()->ZoomWindow(box[0].x - 1, box[0].y - 1, box[8].x + 1, box[8].y + 1));
  view.update();
  Wait(200);
  const QImage shot = Screenshot(view, "text_size_narrow_g2");
  const QPoint low = Pixel(box[0].x, box[0].y), high = Pixel(box[8].x, box[8].y);
  // The scan reaches 0.5 beyond the box, inside the zoom margin of 1, so that ink spilling over
  // the sides is found.
  const QPoint near_low = Pixel(box[0].x - 0.5, box[0].y - 0.5);
  const QPoint near_high = Pixel(box[8].x + 0.5, box[8].y + 0.5);
  // Both start beyond the possible range; if no ink is found, max_x stays -1 and the assertion
  // after the loops fails.
  int min_x = shot.width(), max_x = -1;
  // Pixel rows count downwards, so the box's upper corner has the smaller y and the loop starts
  // there.
  for (int y = near_high.y(); y <= near_low.y(); ++y) {
    for (int x = near_low.x(); x <= near_high.x(); ++x) {
      if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
      if (render::testing::IsWhite(shot.pixel(x, y))) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
    }
  }
  ASSERT_GE(max_x, 0) << "no ink near the text";
  // Only the horizontal extent is compared, with two pixels of slack on each side.
  EXPECT_GE(min_x, low.x() - 2);
  EXPECT_LE(max_x, high.x() + 2);
}

}  // namespace
}  // namespace zelvart::gui
