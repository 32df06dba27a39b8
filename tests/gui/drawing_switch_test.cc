// The dialogs that show a drawing's contents, open while the user opens another drawing over it
// in the window (図面読込, clicked through the X server): the print and CSV dialogs list the
// pages of the drawing now shown, and the text size dialog applies nothing of the text picked
// in the drawing that went.
#include <string>

#include "app/program_folder.h"
#include "commands/moji_size_form.h"
#include "engine/io/drawing_files.h"
#include "engine/runtime/engine_app.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "output/csv_save_form.h"
#include "output/print_form.h"
#include "panel/com_menu_form.h"
#include "real_input.h"
#include "render/render_fixture.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

constexpr char kPickedText[] = "部品リスト PL-9";

// The id of the first text reading `text`; 0 when none does.
std::int32_t TextId(const engine::EngineDocument& doc, const std::string& text) {
  for (std::int32_t id = 1; id <= doc.ElementCount(); ++id) {
    const std::optional<engine::EngineTextAttributes> ta = doc.GetTextAttributes(id);
    if (ta && ta->Text() == text) return id;
  }
  return 0;
}

class DrawingSwitchTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Drawing A: one sheet of one page. Drawing B: the same plates, another sheet of two pages,
    // and at the id of A's picked text a text of its own.
    std::unique_ptr<engine::EngineDocument> a = render::testing::TestDrawing();
    testing::AddPrintArea(*a, "PArea,1 [A],200,140,0,0");
    picked_ = TextId(*a, kPickedText);
    ASSERT_NE(picked_, 0);
    std::unique_ptr<engine::EngineDocument> b = render::testing::TestDrawing();
    testing::AddPrintArea(*b, "PArea,2 [B],200,140,0,0,200,0");
    engine::EngineTextAttributes own = b->GetTextAttributes(picked_).value();
    own.SetText("4枚");
    b->ReplaceElement(picked_, own, b->GetAttributes(picked_).value(), true);
    a_ = dir_.File("a.zrw");
    b_ = dir_.File("b.zrw");
    ASSERT_TRUE(engine::io::SaveDrawing(*a, a_, engine::io::kSaveNative).ok);
    ASSERT_TRUE(engine::io::SaveDrawing(*b, b_, engine::io::kSaveNative).ok);
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = a_;
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    session_ = testing::StartWindow(options, QSize(1100, 760));
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_TRUE(panel_ != nullptr && panel_->DrawingSeen == 1);
  }

  QWidget* WidgetOf(ui::Control& control) { return session_->binder().WidgetOf(control); }
  // The first entry of a dialog's print area list begins with `block` ("1 [A]").
  static bool Lists(const ui::ListBox& list, const std::string& block) {
    return list.ListCount() == 1 && list.List(0).starts_with(block + " ");
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string a_, b_;
  std::int32_t picked_ = 0;
  ui::ScriptedMessageBoxes boxes_{false};
  ui::ScriptedFileDialogs dialogs_{false};
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

TEST_F(DrawingSwitchTest, DialogsFollowTheDrawingOpenedOverTheirs) {
  engine::EngineApp& engine = *Globals().EngineRoot;
  ClickOn(WidgetOf(panel_->Command10));  // 印 刷
  Print_Form* print = nullptr;
  ASSERT_TRUE(WaitUntil("the print dialog to open on drawing A", [&] {
    print = session_->forms().Loaded<Print_Form>();
    return print != nullptr && print->Activated() && Lists(print->List1, "1 [A]");
  }));
  ClickOn(WidgetOf(panel_->Command47));  // CSV出力
  CsvSave_Form* csv = nullptr;
  ASSERT_TRUE(WaitUntil("the CSV dialog to open on drawing A", [&] {
    csv = session_->forms().Loaded<CsvSave_Form>();
    return csv != nullptr && csv->Activated() && Lists(csv->List1, "1 [A]");
  }));
  session_->window().RunCommand("MojiSizeEdit");
  ASSERT_EQ(engine.SendPick(picked_, 20, 25), engine::InputStatus::kDelivered);
  MojiSize_Form* size = nullptr;
  ASSERT_TRUE(WaitUntil("the text size dialog to show the picked text", [&] {
    size = session_->forms().Loaded<MojiSize_Form>();
    return size != nullptr && size->Text4.Text() == kPickedText;
  }));

  dialogs_.ExpectOpenFile(b_);
  ClickOn(WidgetOf(panel_->Command1));  // 図面読込
  ASSERT_TRUE(WaitUntil("drawing B to be shown", [&] {
    return engine.ActiveDocument() != nullptr && engine.ActiveDocument()->FilePath() == b_;
  }));
  EXPECT_TRUE(WaitUntil("the print dialog to list drawing B's pages", [&] {
    return Lists(print->List1, "2 [B]") && print->Text2.Text() == "2";
  }));
  EXPECT_TRUE(WaitUntil("the CSV dialog to list drawing B's sheet", [&] {
    return Lists(csv->List1, "2 [B]") && csv->Text1.Text().ends_with("[2]");
  }));

  // OK in the text size dialog: nothing changed in B, said so, and the dialog closes.
  QWidget* size_window = session_->binder().WindowOf(*size);
  ASSERT_NE(size_window, nullptr);
  size_window->raise();
  size_window->activateWindow();
  ASSERT_TRUE(WaitUntil("the text size dialog to be the active window",
                        [&] { return size_window->isActiveWindow(); }));
  boxes_.Expect("警告", kTextDrawingGoneMessage, ui::Answer::kOk);
  ClickOn(WidgetOf(size->Command1));
  EXPECT_TRUE(WaitUntil("the text size dialog to close",
                        [&] { return session_->forms().Loaded<MojiSize_Form>() == nullptr; }));
  EXPECT_TRUE(boxes_.Pending().empty());
  ASSERT_FALSE(boxes_.Log().empty());
  EXPECT_EQ(boxes_.Log().back().request.text, kTextDrawingGoneMessage);
  EXPECT_EQ(engine.ActiveDocument()->GetTextAttributes(picked_)->Text(), "4枚");
  EXPECT_FALSE(engine.ActiveDocument()->IsModified());
}

}  // namespace
}  // namespace zelvart::gui
