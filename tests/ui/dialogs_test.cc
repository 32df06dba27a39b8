// Scripted message boxes and file dialogs: strict and lenient scripts, verbatim logs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST_F(UiTest, ScriptedBoxesAnswerInOrderAndLogVerbatim) {
  const std::string duplicate = "部品名が重複するｶﾞｾｯﾄが見つかりました!!  \r\r\r確認しますか?";
  const std::string done = "集計完了!!\r\r\r図面をｸﾘｯｸして部品ﾘｽﾄを作図してください!!  ";
  boxes.Expect("警告", "確認しますか?", Answer::kNo);
  boxes.Expect("確認", "集計完了!!", Answer::kOk);
  EXPECT_EQ(app.MsgBox(duplicate, Buttons::kYesNo, "警告"), Answer::kNo);
  EXPECT_EQ(app.MsgBox(done, Buttons::kOk, "確認"), Answer::kOk);
  ASSERT_EQ(boxes.Log().size(), 2u);
  EXPECT_EQ(boxes.Log()[0].request.text, duplicate);  // CRs and trailing blanks kept
  EXPECT_EQ(boxes.Log()[0].request.buttons, Buttons::kYesNo);
  EXPECT_EQ(boxes.Log()[1].request.text, done);
  EXPECT_EQ(boxes.Log()[1].answer, Answer::kOk);
  EXPECT_THAT(boxes.Pending(), IsEmpty());
}

struct BoxCase {
  const char* name;
  bool strict;
  std::vector<std::tuple<std::string, std::string, Answer>> expected;
  BoxRequest shown;
  bool throws;
  Answer answer;  // when it does not throw
};

class ScriptedBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ScriptedBoxTest, UnexpectedOrUnfittingBoxes) {
  const BoxCase& c = GetParam();
  ScriptedMessageBoxes boxes(c.strict);
  for (const auto& [title, part, answer] : c.expected) boxes.Expect(title, part, answer);
  if (c.throws) {
    EXPECT_THROW(boxes.Show(c.shown), UnexpectedBox);
  } else {
    EXPECT_EQ(boxes.Show(c.shown), c.answer);
  }
  ASSERT_EQ(boxes.Log().size(), 1u);  // logged either way
  EXPECT_EQ(boxes.Log()[0].request.text, c.shown.text);
}

const BoxRequest kQuit{"終了します !!", "終了確認", Buttons::kYesNo, 0};
const BoxRequest kDelete{"選択ﾃﾞｰﾀを削除します!!", "削除確認", Buttons::kYesNo, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedBoxTest,
    ::testing::Values(
        BoxCase{"StrictNothingExpected", true, {}, kQuit, true, Answer::kOk},
        BoxCase{
            "StrictOtherTitle", true, {{"警告", "終了", Answer::kYes}}, kQuit, true, Answer::kOk},
        BoxCase{"StrictOtherText",
                true,
                {{"終了確認", "保存", Answer::kYes}},
                kQuit,
                true,
                Answer::kOk},
        BoxCase{"StrictAnswerNotAButton",
                true,
                {{"終了確認", "終了", Answer::kOk}},
                kQuit,
                true,
                Answer::kOk},
        BoxCase{
            "StrictMatch", true, {{"終了確認", "終了", Answer::kYes}}, kQuit, false, Answer::kYes},
        BoxCase{"LenientTakesTheFirstButton", false, {}, kQuit, false, Answer::kYes},
        BoxCase{"LenientTakesTheDefaultButton", false, {}, kDelete, false, Answer::kNo},
        BoxCase{
            "LenientOkCancel", false, {}, {"x", "y", Buttons::kOkCancel, 0}, false, Answer::kOk}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, UnexpectedBoxInsideAHandlerFailsTheAction) {
  FormA& a = ShownA();
  a.Command1.OnClick([&] { app.MsgBox("印刷ﾃﾞｰﾀがありません!!", Buttons::kOk, "警告"); });
  try {
    a.Command1.UserClick();
    ADD_FAILURE() << "no exception";
  } catch (const UnexpectedBox& e) {
    EXPECT_THAT(e.what(), HasSubstr("印刷ﾃﾞｰﾀがありません!!"));
    EXPECT_THAT(e.what(), HasSubstr("警告"));
  }
  EXPECT_EQ(app.ModalDepth(), 0);  // the modal state is unwound
  a.Check1.UserClick();
  EXPECT_EQ(a.Check1.Value(), 1);
}

// A box or dialog belongs to the form whose handler shows it (the innermost handler running),
// whichever window is active; a form that has left the screen hands it to its own owner; with no
// handler running the front end chooses. A request that names its owner keeps it.
TEST_F(UiTest, BoxesAndDialogsBelongToTheFormWhoseHandlerShowsThem) {
  FormA& a = ShownA();
  FormB& b = app.Get<FormB>();
  b.SetOwner(WindowRef::Of(a));
  b.Show();
  a.SetOwner(WindowRef::EngineWindow());
  app.FocusEngineWindow();  // the engine window is the active one now
  boxes.Expect("ｴﾗｰ報告", "B", Answer::kOk);
  boxes.Expect("ｴﾗｰ報告", "A", Answer::kOk);
  dialogs.ExpectBrowseFolder(std::nullopt);
  dialogs.ExpectOpenFile("");
  b.Command1.OnClick([&] {
    app.MsgBox("B", Buttons::kOk, "ｴﾗｰ報告");
    a.Text1.SetFocus();  // A's GotFocus handler runs inside B's click
    app.BrowseFolderDialog({});
    OpenFileRequest named;
    named.owner = WindowRef::EngineWindow();
    app.OpenFileDialog(named);
  });
  a.Text1.OnGotFocus([&] { app.MsgBox("A", Buttons::kOk, "ｴﾗｰ報告"); });
  b.Command1.UserClick();
  ASSERT_EQ(boxes.Log().size(), 2u);
  EXPECT_EQ(boxes.Log()[0].request.owner, WindowRef::Of(b));
  EXPECT_EQ(boxes.Log()[1].request.owner, WindowRef::Of(a));
  ASSERT_EQ(dialogs.Log().size(), 2u);
  EXPECT_EQ(dialogs.Log()[0].owner, WindowRef::Of(b));
  EXPECT_EQ(dialogs.Log()[1].owner, WindowRef::EngineWindow());

  // A dialog that closes itself before its confirmation: the box goes to its owner, and past
  // an owner that is hidden too, to the engine window.
  a.Text1.OnGotFocus({});
  boxes.Expect("確認", "saved", Answer::kOk);
  boxes.Expect("確認", "gone", Answer::kOk);
  b.Command1.OnClick([&] {
    b.Unload();
    app.MsgBox("saved", Buttons::kOk, "確認");
    a.Hide();
    app.MsgBox("gone", Buttons::kOk, "確認");
  });
  b.Command1.UserClick();
  ASSERT_EQ(boxes.Log().size(), 4u);
  EXPECT_EQ(boxes.Log()[2].request.owner, WindowRef::Of(a));
  EXPECT_EQ(boxes.Log()[3].request.owner, WindowRef::EngineWindow());

  // No form's handler runs (an engine command's callback): no owner is named.
  boxes.Expect("警告", "engine", Answer::kOk);
  app.MsgBox("engine", Buttons::kOk, "警告");
  ASSERT_EQ(boxes.Log().size(), 5u);
  EXPECT_TRUE(boxes.Log().back().request.owner.IsNone());
}

TEST_F(UiTest, ScriptedFileDialogs) {
  dialogs.ExpectOpenFile("/data/plates.zrw");
  dialogs.ExpectBrowseFolder(std::nullopt);
  dialogs.ExpectBrowseFolder("/data/out");
  OpenFileRequest open;
  open.title = "ファイルを開く";
  open.filters = {{"ファイル(*.dxf, *.zrw, *.dwg)", "*.dxf;*.zrw;*.dwg"},
                  {"すべてのファイル(*.*)", "*.*"}};
  EXPECT_EQ(app.OpenFileDialog(open), "/data/plates.zrw");
  EXPECT_EQ(app.BrowseFolderDialog({}), std::nullopt);
  EXPECT_EQ(app.BrowseFolderDialog({}), "/data/out");
  ASSERT_EQ(dialogs.Log().size(), 3u);
  EXPECT_EQ(dialogs.Log()[0].title, "ファイルを開く");
  EXPECT_EQ(dialogs.Log()[0].filters[1].patterns, "*.*");
  EXPECT_EQ(dialogs.PendingCount(), 0);
  // Strict: a dialog the script did not expect fails; the wrong kind too.
  EXPECT_THROW(app.OpenFileDialog(open), UnexpectedDialog);
  dialogs.ExpectBrowseFolder("/x");
  EXPECT_THROW(app.OpenFileDialog(open), UnexpectedDialog);
  // Lenient: cancelled.
  ScriptedFileDialogs lenient(/*strict=*/false);
  EXPECT_EQ(lenient.OpenFile(open), "");
  EXPECT_EQ(lenient.BrowseFolder({}), std::nullopt);
}

}  // namespace
}  // namespace zelvart::ui::testing
