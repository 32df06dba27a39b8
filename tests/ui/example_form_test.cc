// A history picker written on the model the way the system's dialogs are, driven through user
// actions: the field's value is stored when it loses the focus to its button, so the picker
// lists it; a pick fills the field and closes; delete asks first and stays open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;

// One list for the whole test program, returned by reference so that callers can assign to it. It
// outlives each form and each test, so the fixture has to set and clear it.
std::vector<std::string>& History() {
  static std::vector<std::string> history;
  return history;
}

// Copies the history into its list when loaded and writes it back after a delete. A pick goes
// straight into a text box of FormA; picking and cancelling both unload the form.
class Picker : public Form {
 public:
  explicit Picker(App& app) : Form(app, "StringSelect_Form") {
    List1.SetMultiSelect(ListBox::MultiSelect::kExtended);
    Command2.SetCaption("参照");
    Command1.SetCaption("削除");
    Command3.SetCaption("ｷｬﾝｾﾙ");
    Command2.OnClick([this] { Pick(); });
    List1.OnDblClick([this] { Pick(); });
    Command1.OnClick([this] { Delete(); });
    Command3.OnClick([this] { Unload(); });
  }
  ListBox& List1 = Add<ListBox>("List1");
  Button& Command2 = Add<Button>("Command2");
  Button& Command1 = Add<Button>("Command1");
  Button& Command3 = Add<Button>("Command3");
  // Holds a control name, looked up in FormA at the moment of the pick, so the opener must set it
  // before the user can pick.
  std::string target;  // the panel box that receives the pick

 protected:
  // Runs when Get() loads the form, before Show(). The list is a copy, so the history must be
  // complete by then.
  void OnLoad() override {
    SetCaption(" 工事名の選択");
    for (const std::string& value : History()) List1.AddItem(value);
  }

 private:
  // Extended selection allows several items at once; none or several both give -1.
  int OnlySelected() const {
    if (List1.SelCount() != 1) return -1;
    for (int i = 0; i < List1.ListCount(); ++i) {
      if (List1.Selected(i)) return i;
    }
    return -1;
  }
  void Pick() {
    const int i = OnlySelected();
    if (i >= 0 && !List1.List(i).empty()) {
      TextBox& box = app().Get<FormA>().Get<TextBox>(target);
      box.SetText(List1.List(i));
      // The focus moves to the panel before the picker unloads. Closing a picker that is still
      // active hands activation to its owner, the engine window, as the cancel button does.
      box.SetFocus();
    }
    Unload();
  }
  void Delete() {
    if (app().MsgBox("選択ﾃﾞｰﾀを削除します!!", Buttons::kYesNo, "削除確認") != Answer::kYes) {
      return;
    }
    // Runs from the end because removing an item shifts the later ones down. Going forwards with
    // items 1 and 2 selected, removing 1 would move the other to 1 and the loop would miss it.
    for (int i = List1.ListCount() - 1; i >= 0; --i) {
      if (List1.Selected(i)) List1.RemoveItem(i);
    }
    History() = List1.Items();
  }
};

class PickerTest : public UiTest {
 protected:
  PickerTest() {
    History() = {"本社工場"};
    panel_ = &ShownA();
    // The focus leaves Text2 before Command1's click handler runs, so a new value is in the
    // history when the picker loads. New values go to the front; known ones keep their place.
    panel_->Text2.OnLostFocus([this] {
      const std::string& value = panel_->Text2.Text();
      if (std::find(History().begin(), History().end(), value) == History().end()) {
        History().insert(History().begin(), value);
      }
    });
    panel_->Command1.OnClick([this] {
      Picker& picker = app.Get<Picker>();
      picker.target = "Text2";
      picker.SetOwner(WindowRef::EngineWindow());
      picker.Show();
    });
  }
  // The static list would otherwise carry its values into later tests.
  ~PickerTest() override { History().clear(); }
  FormA* panel_;
};

TEST_F(PickerTest, ValueStoredOnLeavingTheFieldIsListedAndPicked) {
  panel_->Text2.UserFocus();
  panel_->Text2.UserEdit("新工事", 3);
  panel_->Command1.UserClick();
  Picker* picker = app.Loaded<Picker>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(app.ActiveForm(), picker);
  EXPECT_THAT(picker->List1.Items(), ElementsAre("新工事", "本社工場"));
  // Item 1 is the older value, since the new one was inserted in front of it.
  picker->List1.UserDblClickItem(1);
  EXPECT_EQ(app.Loaded<Picker>(), nullptr);
  EXPECT_EQ(panel_->Text2.Text(), "本社工場");
  EXPECT_TRUE(panel_->Text2.HasFocus());
}

TEST_F(PickerTest, PickNeedsExactlyOneSelectedValue) {
  // Set before the click, because the picker copies the history on loading. Text2 never has the
  // focus here, so its handler adds nothing.
  History() = {"a", "b"};
  panel_->Command1.UserClick();
  Picker& picker = *app.Loaded<Picker>();
  picker.List1.UserSelect(0);
  // Toggling adds item 1 to the selection, so SelCount() is 2 and OnlySelected() gives -1.
  picker.List1.UserSelect(1, /*toggle=*/true);
  picker.Command2.UserClick();  // two selected: nothing picked, but the picker closes
  EXPECT_EQ(app.Loaded<Picker>(), nullptr);
  EXPECT_EQ(panel_->Text2.Text(), "");
}

TEST_F(PickerTest, DeleteAsksAndStaysOpen) {
  History() = {"a", "b", "c"};
  panel_->Command1.UserClick();
  Picker& picker = *app.Loaded<Picker>();
  picker.List1.UserSelect(1);
  // The answer must be scripted before the click, as an unexpected box throws.
  boxes.Expect("削除確認", "選択ﾃﾞｰﾀを削除します!!", Answer::kNo);
  picker.Command1.UserClick();
  EXPECT_EQ(picker.List1.ListCount(), 3);
  picker.List1.UserSelect(1);
  boxes.Expect("削除確認", "選択ﾃﾞｰﾀを削除します!!", Answer::kYes);
  picker.Command1.UserClick();
  EXPECT_THAT(picker.List1.Items(), ElementsAre("a", "c"));
  EXPECT_TRUE(picker.IsLoaded());
  picker.Command3.UserClick();
  EXPECT_EQ(app.Loaded<Picker>(), nullptr);
  // Cancelling leaves the focus alone, so activation passes to the picker's owner.
  EXPECT_TRUE(app.EngineWindowActive());
  EXPECT_THAT(History(), ElementsAre("a", "c"));
}

}  // namespace
}  // namespace zelvart::ui::testing
