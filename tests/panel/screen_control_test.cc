// The screen control file applied to a form: option-dependent entries, values, positions, tab
// order, comments, skipped entries and the missing file.
#include "panel/screen_control.h"

#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

// The tests here write a few comma-separated lines to a control file, apply it to this small form,
// and read back captions, texts, positions and tab stops. The form registers as ComMenu_Form, so
// lines naming another form must leave it alone.
class ScreenForm : public ui::Form {
 public:
  explicit ScreenForm(ui::App& app) : Form(app, "ComMenu_Form") {
    // Non-zero bounds make a kept size or position visible: a width of 0 in the file must leave
    // 300.
    Label9.Move(10, 20, 300, 400);
    Text2.Move(0, 0, 1000, 300);
  }
  ui::Label& Label9 = Add<ui::Label>("Label9");
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::TextBox& Text3 = Add<ui::TextBox>("Text3");
  ui::ComboBox& Combo7 = Add<ui::ComboBox>("Combo7");
  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
};

class ScreenControlTest : public PanelTest {
 protected:
  // Each call rewrites the layout's file but works on the same form, so a second call in one test
  // starts from what the first left behind.
  ScreenControlResult Apply(const std::vector<std::string>& lines, std::string_view option,
                            std::int32_t layout = 4) {
    PutLines("frm/f" + std::to_string(layout) + "-Display.txt", lines);
    return ApplyScreenControlFile(form(), dir_.path(), layout, option);
  }
  ScreenForm& form() { return app().Get<ScreenForm>(); }
};

TEST_F(ScreenControlTest, OptionEntriesFollowTheLayoutEntriesInFileOrder) {
  const std::vector<std::string> lines = {
      "4,ComMenu_Form,Label9,部品名,100,200,0,0",
      "4-2,ComMenu_Form,Label9,発注番号,300,400,500,0",
      "5,ComMenu_Form,Label9,other,1,1,1,1",
      "4,KeyWord_Form,Label9,other,1,1,1,1",
  };
  Apply(lines, "1");
  EXPECT_EQ(form().Label9.Caption(), "部品名");
  EXPECT_EQ(form().Label9.Left(), 100);
  EXPECT_EQ(form().Label9.Width(), 300);  // 0 keeps the size
  EXPECT_EQ(form().Label9.Height(), 400);
  // Both the "4" and the "4-2" lines now match. The later one sets the caption and moves Top from
  // 200 to 400, while its height of 0 still keeps 400.
  Apply(lines, "2");
  EXPECT_EQ(form().Label9.Caption(), "発注番号");
  EXPECT_EQ(form().Label9.Top(), 400);
  EXPECT_EQ(form().Label9.Width(), 500);
}

TEST_F(ScreenControlTest, ValuesFillOnlyEmptyTextBoxesAndAnEmptyValueOnlyMoves) {
  form().Text3.SetText("restored");
  // The comma after the apostrophe must not count as a field separator; the Label9 entry still has
  // to move the label to 9.
  Apply({"4,ComMenu_Form,Text2,初期値,5,6,0,0", "4,ComMenu_Form,Text3,初期値,7,8,0,0",
         "4,ComMenu_Form,Label9,,9,9,0,0  ' a comment, with a comma"},
        "");
  EXPECT_EQ(form().Text2.Text(), "初期値");
  EXPECT_EQ(form().Text3.Text(), "restored");
  EXPECT_EQ(form().Text3.Left(), 7);
  EXPECT_EQ(form().Label9.Caption(), "");
  EXPECT_EQ(form().Label9.Left(), 9);
}

TEST_F(ScreenControlTest, CursorAndTabIndexListsAndTheTabOrder) {
  const ScreenControlResult r = Apply(
      {"' header", "", "4,ComMenu_Form,Cursor, 2$3 ", "4,ComMenu_Form,TabIndex,Text2$Combo7 ' tab"},
      "");
  // The spaces around the list are trimmed, and the "$" separators stay for the caller to split.
  EXPECT_EQ(r.enter_key_order, "2$3");
  EXPECT_EQ(r.tab_order_list, "Text2$Combo7");
  EXPECT_TRUE(form().Text2.TabStop());
  EXPECT_TRUE(form().Combo7.TabStop());
  EXPECT_EQ(form().Text2.TabIndex(), 0);
  EXPECT_EQ(form().Combo7.TabIndex(), 1);
  // Controls missing from the TabIndex list lose their tab stop.
  EXPECT_FALSE(form().Text3.TabStop());
  EXPECT_FALSE(form().Command1.TabStop());
  EXPECT_FALSE(form().Check1.TabStop());
}

TEST_F(ScreenControlTest, EntriesThatCannotBeAppliedAreSkipped) {
  const ScreenControlResult r =
      Apply({"4,ComMenu_Form,Combo7,図面,1,1,1,1", "4,ComMenu_Form,NoSuchControl,x,1,1,1,1",
             "4,ComMenu_Form,Label9,x,left,1,1,1", "4,ComMenu_Form,Label9,x,1",
             "four,ComMenu_Form,Label9,x,1,1,1,1", "4,ComMenu_Form,Check1,ﾒｯｷ,11,12,0,0"},
            "");
  // Five of the six lines leave the form as it was, yet four are expected in the list, so it does
  // not hold every ignored line. The valid Check1 line comes last to show that reading goes on
  // after bad ones.
  EXPECT_EQ(r.skipped.size(), 4u);
  EXPECT_EQ(form().Combo7.Left(), 0);
  EXPECT_EQ(form().Label9.Caption(), "");
  EXPECT_EQ(form().Check1.Caption(), "ﾒｯｷ");
  EXPECT_EQ(form().Check1.Top(), 12);
}

// A missing file is named with its path once a run, however many forms look for it.
TEST_F(ScreenControlTest, AMissingFileIsReportedOnceAndChangesNothing) {
  // No test step writes a file for layout 7, so each of the three passes finds none, and only the
  // first may raise the box.
  const std::string path = ScreenControlFilePath(dir_.path(), 7);
  boxes().Expect("環境設定ｴﾗｰ", std::string(kScreenControlMissingMessage) + "\r" + path,
                 ui::Answer::kOk);
  for (int pass = 0; pass < 3; ++pass) {
    const ScreenControlResult r = ApplyScreenControlFile(form(), dir_.path(), 7, "");
    EXPECT_FALSE(r.file_found);
  }
  EXPECT_EQ(form().Label9.Left(), 10);
  EXPECT_TRUE(boxes().Pending().empty());
  EXPECT_EQ(boxes().Log().size(), 1u);
}

}  // namespace
}  // namespace zelvart::testing
