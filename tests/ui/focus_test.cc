// Focus and activation order, refused SetFocus, validation that keeps the focus, tab order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(UiTest, ShowActivatesAndFocusesTheFirstTabStop) {
  FormA& a = app.Get<FormA>();
  EXPECT_THAT(Take(), ElementsAre("Load FormA"));
  EXPECT_FALSE(a.Visible());  // loaded, not shown
  a.Show();
  EXPECT_THAT(Take(), ElementsAre("Activate FormA", "GotFocus Text1"));
  EXPECT_EQ(a.ActiveControl(), &a.Text1);
  a.Show();  // already shown and active: nothing
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(UiTest, LostFocusComesBeforeTheClickOnAnotherForm) {
  FormA& a = ShownA();
  FormB& b = app.Get<FormB>();
  b.Show();
  a.UserActivate();
  Take();
  b.Command1.UserClick();
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text1", "Activate FormB", "GotFocus Command1",
                                  "Click Command1"));
  EXPECT_EQ(app.ActiveForm(), &b);
  EXPECT_EQ(a.ActiveControl(), &a.Text1);  // each form remembers its control
  a.UserActivate();
  EXPECT_THAT(Take(), ElementsAre("LostFocus Command1", "Activate FormA", "GotFocus Text1"));
}

TEST_F(UiTest, ValidationThatKeepsTheFocusCancelsTheClick) {
  FormA& a = ShownA();
  a.Text1.SetText("abc");
  int runs = 0;
  a.Command1.OnClick([&] { ++runs; });
  a.Text1.OnLostFocus([&] {
    if (a.Text1.Text() != "abc") return;
    app.MsgBox("接続許容誤差が不正です!!", Buttons::kOk, "ｴﾗｰ報告");
    a.Text1.SetFocus();
  });
  boxes.Expect("ｴﾗｰ報告", "不正", Answer::kOk);
  a.Command1.UserClick();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(a.Text1.HasFocus());
  a.Text1.SetText("0.1");
  a.Command1.UserClick();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(boxes.Log().size(), 1u);
}

struct FocusCase {
  const char* name;
  std::function<Control&(FormA&)> prepare;  // returns the control to focus
  bool accepted;
};

class SetFocusTest : public UiTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(SetFocusTest, RefusesControlsThatCannotTakeTheFocus) {
  FormA& a = ShownA();
  Control& target = GetParam().prepare(a);
  Control* before = app.Focused();
  EXPECT_EQ(target.SetFocus(), GetParam().accepted);
  EXPECT_EQ(app.Focused(), GetParam().accepted ? &target : before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetFocusTest,
    ::testing::Values(FocusCase{"Visible", [](FormA& a) -> Control& { return a.Text2; }, true},
                      FocusCase{"Hidden",
                                [](FormA& a) -> Control& {
                                  a.Text2.SetVisible(false);
                                  return a.Text2;
                                },
                                false},
                      FocusCase{"Disabled",
                                [](FormA& a) -> Control& {
                                  a.Text2.SetEnabled(false);
                                  return a.Text2;
                                },
                                false},
                      FocusCase{"OwnFlagSetButFrameHidden",
                                [](FormA& a) -> Control& {
                                  a.Frame1.SetVisible(false);
                                  return a.Text3;
                                },
                                false},
                      FocusCase{"ParkedOutsideTheVisibleAreaStillFocusable",
                                [](FormA& a) -> Control& {
                                  a.Text2.Move(30000, 0, 0, 0);
                                  return a.Text2;
                                },
                                true},
                      FocusCase{"LabelTakesNoFocus", [](FormA& a) -> Control& { return a.Label1; },
                                false},
                      FocusCase{"FormHidden",
                                [](FormA& a) -> Control& {
                                  a.Hide();
                                  return a.Text2;
                                },
                                false},
                      FocusCase{"FormDisabled",
                                [](FormA& a) -> Control& {
                                  a.SetEnabled(false);
                                  return a.Text2;
                                },
                                false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, FocusToTheEngineWindowRaisesLostFocus) {
  FormA& a = ShownA();
  app.FocusEngineWindow();
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text1"));
  EXPECT_EQ(app.Focused(), nullptr);
  EXPECT_EQ(app.ActiveForm(), nullptr);
  EXPECT_TRUE(app.EngineWindowActive());
  // The form's next activation is an Activate again ("each time it becomes active").
  a.Check1.UserClick();
  EXPECT_THAT(Take(), ElementsAre("Activate FormA", "GotFocus Check1", "Click Check1"));
}

// The model's answer to the user's activation of a window names that window, so a binding does
// not activate it again; a handler that moves the focus to another window still does.
TEST_F(UiTest, TheAnswerToAnActivationNamesTheActivatedWindow) {
  struct Recorder : Binding {
    App* app = nullptr;
    std::vector<std::pair<Control*, WindowRef>> seen;
    void FocusChanged(Control* control) override {
      seen.emplace_back(control, app->ActivatedByUser());
    }
  } recorder;
  recorder.app = &app;
  FormA& a = ShownA();
  FormB& b = app.Get<FormB>();
  b.Show();
  app.SetBinding(&recorder);
  a.UserActivate();
  app.UserActivateEngineWindow();
  b.Text1.OnGotFocus([&] { a.Text2.SetFocus(); });  // B's activation hands the focus to A
  b.UserActivate();
  app.SetBinding(nullptr);
  using Seen = std::pair<Control*, WindowRef>;
  EXPECT_THAT(
      recorder.seen,
      ElementsAre(Seen{nullptr, WindowRef::Of(a)}, Seen{&a.Text1, WindowRef::Of(a)},
                  Seen{nullptr, WindowRef::EngineWindow()},
                  Seen{nullptr, WindowRef::EngineWindow()}, Seen{&b.Text1, WindowRef::Of(b)},
                  Seen{nullptr, WindowRef::Of(b)}, Seen{&a.Text2, WindowRef::Of(b)}));
  EXPECT_TRUE(app.ActivatedByUser().IsNone());
}

TEST_F(UiTest, HidingTheFocusedControlsFrameTakesTheFocusAway) {
  FormA& a = ShownA();
  a.Text3.SetFocus();
  Take();
  a.Frame1.SetVisible(false);
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text3"));
  EXPECT_EQ(app.Focused(), nullptr);
}

// A button that disables itself while its dialog is open loses the focus to nowhere; the form's
// next activation (the dialog has closed) gives it back to that button, with no second Activate.
TEST_F(UiTest, AnActiveFormWhoseFocusWentNowhereTakesItBackWhenActivated) {
  FormA& a = ShownA();
  a.Command1.UserClick();
  Take();
  a.Command1.SetEnabled(false);
  EXPECT_THAT(Take(), ElementsAre("LostFocus Command1"));
  EXPECT_EQ(app.Focused(), nullptr);
  EXPECT_EQ(app.ActiveForm(), &a);
  a.Command1.SetEnabled(true);
  a.UserActivate();
  EXPECT_THAT(Take(), ElementsAre("GotFocus Command1"));
  EXPECT_EQ(app.Focused(), &a.Command1);
}

TEST_F(UiTest, TabIndexRenumbersAndTabSkipsWhatCannotTakeTheFocus) {
  FormA& a = ShownA();
  // A tab list naming Combo1 and Text2: only they keep tab stops, with indices 0 and 1.
  for (Control* c : a.Controls()) c->SetTabStop(false);
  int d = 0;
  for (Control* c : {static_cast<Control*>(&a.Combo1), static_cast<Control*>(&a.Text2)}) {
    c->SetTabStop(true);
    c->SetTabIndex(d++);
  }
  EXPECT_EQ(a.Combo1.TabIndex(), 0);
  EXPECT_EQ(a.Text2.TabIndex(), 1);
  std::vector<int> indices;
  for (Control* c : a.Controls()) {
    if (c->Kind() != ControlKind::kTimer) indices.push_back(c->TabIndex());
  }
  std::sort(indices.begin(), indices.end());
  for (int i = 0; i < static_cast<int>(indices.size()); ++i) EXPECT_EQ(indices[i], i);
  EXPECT_THAT(a.TabOrder(), ElementsAre(&a.Combo1, &a.Text2));

  a.UserTab();
  EXPECT_EQ(app.Focused(), &a.Combo1);
  a.UserTab();
  EXPECT_EQ(app.Focused(), &a.Text2);
  a.Combo1.SetEnabled(false);
  a.UserTab();  // wraps, skipping the disabled combo
  EXPECT_EQ(app.Focused(), &a.Text2);
  a.UserTab(/*backwards=*/true);
  EXPECT_EQ(app.Focused(), &a.Text2);
}

// A control placed outside the area of its frame or of the form is shown but not seen: Tab
// passes it by, and stops on it again once it is in view (its folded frame opened).
TEST_F(UiTest, TabSkipsControlsPlacedOutOfView) {
  FormA& a = ShownA();
  for (Control* c : a.Controls()) c->SetTabStop(false);
  int d = 0;
  for (Control* c : std::initializer_list<Control*>{&a.Text1, &a.Text3, &a.Text2}) {
    c->SetTabStop(true);
    c->SetTabIndex(d++);
  }
  a.Frame1.Move(120, 120, 2000, 600);
  a.Text1.Move(120, 900, 1000, 285);
  a.Text3.Move(120, 600, 1000, 285);   // below its frame's lower edge
  a.Text2.Move(5000, 900, 1000, 285);  // right of the form
  ASSERT_TRUE(a.Text1.SetFocus());
  a.UserTab();
  EXPECT_EQ(app.Focused(), &a.Text1);
  a.Frame1.Move(120, 120, 2000, 1200);
  a.UserTab();
  EXPECT_EQ(app.Focused(), &a.Text3);
  a.Text2.SetLeft(3000);
  a.UserTab();
  EXPECT_EQ(app.Focused(), &a.Text2);
  a.UserTab(/*backwards=*/true);
  EXPECT_EQ(app.Focused(), &a.Text3);
}

TEST_F(UiTest, EnterWalkCanBeWrittenOnTheModel) {
  // The panel's Enter walk: the next entry whose own flags allow it gets the focus with its
  // whole text selected.
  FormA& a = ShownA();
  a.Text2.SetText("工事名");
  a.Text1.OnKeyPress([&](int& key) {
    if (key != 13) return;
    for (TextBox* next : {&a.Text3, &a.Text2}) {
      if (next->Visible() && next->Enabled() && next->SetFocus()) {
        next->SelectAll();
        return;
      }
    }
  });
  a.Text3.SetEnabled(false);
  a.Text1.UserKey(13);
  EXPECT_EQ(app.Focused(), &a.Text2);
  EXPECT_EQ(a.Text2.SelLength(), 3);
}

}  // namespace
}  // namespace zelvart::ui::testing
