// Tests of the form-state store: saving, updating and restoring each kind of control.
#include "host/form_state.h"

#include <gtest/gtest.h>

#include "host/host_test_env.h"
#include "ui/controls.h"

namespace zelvart {
namespace {

using testing::HostTest;

// Saves the state of one form's controls, looks at the stored records, and restores them into the
// controls again. The form is built anew for every test and holds the kinds that are stored as
// well as labels, which are not. Several tests skip the save and put records in by hand, so a
// restore can meet values that the controls would not have produced. The store outlives a single
// test; the base fixture empties it before and after each one, which the expected counts and
// positions rely on.
class StateForm : public ui::Form {
 public:
  explicit StateForm(ui::App& app) : Form(app, "ComMenu_Form") {
    for (const char* item : {"図面", "ｴｸｾﾙ", "図面とｴｸｾﾙ"}) Combo7.AddItem(item);
    Combo7.SetStyle(ui::ComboBox::Style::kDropDownList);
    // Combo7 keeps its own items on restore. Its list-only style is not the reason: Combo4 is
    // given the same style in one case below and still has its items replaced.
    Combo7.SetTag("9");
    Combo1.SetTag("1");
  }
  // These initializers run in declaration order before the constructor body, so the body can
  // already fill Combo7. Keep Text2 first: the save test expects its record at index 0.
  ui::TextBox& Text2 = Add<ui::TextBox>("Text2");
  ui::ComboBox& Combo4 = Add<ui::ComboBox>("Combo4");
  ui::ComboBox& Combo7 = Add<ui::ComboBox>("Combo7");
  ui::ComboBox& Combo1 = Add<ui::ComboBox>("Combo1");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::CheckBox& Check14 = Add<ui::CheckBox>("Check14");
  ui::OptionButton& Option3 = Add<ui::OptionButton>("Option3");
  ui::Shape& Shape1 = Add<ui::Shape>("Shape1");
  ui::Image& Image1 = Add<ui::Image>("Image1");
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::Label& TextLabel = Add<ui::Label>("TextLabel");  // name says text box, type says label
};

class FormStateTest : public HostTest {
 protected:
  StateForm& form = forms.Get<StateForm>();
  const FormStateRecord& Record(const char* control) {
    int i = FindFormStateRecord("ComMenu_Form", control);
    EXPECT_GE(i, 0) << control;
    // EXPECT_GE does not stop the test, so a missing record (-1) is clamped to 0 instead of
    // becoming a huge index. On an empty store at() still throws.
    return FormStateRecords().at(static_cast<std::size_t>(std::max(i, 0)));
  }
};

TEST_F(FormStateTest, SavesEachKindOnceAndUpdatesInPlace) {
  form.Text2.SetText("第2工区");
  form.Combo4.AddItem("A");
  form.Combo4.AddItem("B");
  // The text matches no item, so the record must hold both: "C" as the value and the items as
  // "A,B".
  form.Combo4.SetText("C");
  form.Combo7.SetListIndex(2);
  form.List1.AddItem("x");
  form.List1.AddItem("y");
  form.Check14.SetValue(2);  // grey
  form.Option3.SetValue(true);
  form.Shape1.SetTag("s");
  // Move takes left before top, but the record holds top first: "340,120".
  form.Shape1.Move(120, 340, 10, 10);
  form.Image1.SetTag("img");
  SaveFormState(form);

  // Eleven controls less two labels and Combo1.
  EXPECT_EQ(FormStateCount(), 8);  // no labels, no Tag "1" combo
  EXPECT_EQ(FindFormStateRecord("ComMenu_Form", "Combo1"), -1);
  EXPECT_EQ(FindFormStateRecord("ComMenu_Form", "TextLabel"), -1);
  EXPECT_EQ(Record("Text2").Value, "第2工区");
  EXPECT_EQ(Record("Combo4"), (FormStateRecord{"ComMenu_Form", "Combo4", "C", "A,B"}));
  EXPECT_EQ(Record("Combo7").Value, "図面とｴｸｾﾙ");
  EXPECT_EQ(Record("List1").Value, "x,y");
  EXPECT_EQ(Record("Check14").Value, "0");
  EXPECT_EQ(Record("Option3").Value, "1");
  EXPECT_EQ(Record("Shape1"), (FormStateRecord{"ComMenu_Form", "Shape1", "s", "340,120"}));
  EXPECT_EQ(Record("Image1").Value, "img");

  // An empty text must overwrite the old value, not count as nothing to save.
  form.Text2.SetText("");
  SaveFormState(form);
  EXPECT_EQ(FormStateCount(), 8);
  EXPECT_EQ(Record("Text2").Value, "");
  EXPECT_EQ(FindFormStateRecord("ComMenu_Form", "Text2"), 0);   // first saved, first place
  EXPECT_EQ(FindFormStateRecord("comMenu_Form", "Text2"), -1);  // exact names
}

TEST_F(FormStateTest, RestoresCombosByTheirRules) {
  struct Case {
    ui::ComboBox::Style style;
    const char* value;
    const char* extra;
    int list_count;
    int list_index;
    const char* text;
  } cases[] = {
      {ui::ComboBox::Style::kDropDownCombo, "B", "A,B,B", 3, 2, "B"},  // the last equal piece
      {ui::ComboBox::Style::kDropDownCombo, "Z", "A,B", 2, -1, "Z"},   // editable shows text
      {ui::ComboBox::Style::kDropDownList, "Z", "A,B", 2, -1, ""},     // list-only: nothing
      {ui::ComboBox::Style::kDropDownCombo, "Z", "", 0, -1, ""},       // no items: left empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " / " + c.extra);
    form.Combo4.Clear();
    form.Combo4.SetStyle(c.style);
    // The leftover item shows that a restore replaces the list: without that, the first case would
    // count 4 items, not 3.
    form.Combo4.AddItem("old");
    PutFormStateRecord({"ComMenu_Form", "Combo4", c.value, c.extra});
    EXPECT_EQ(RestoreFormState(form), 1);
    EXPECT_EQ(form.Combo4.ListCount(), c.list_count);
    EXPECT_EQ(form.Combo4.ListIndex(), c.list_index);
    EXPECT_EQ(form.Combo4.Text(), c.text);
  }
}

TEST_F(FormStateTest, FixedListsAreRestoredBySelectionOnly) {
  PutFormStateRecord({"ComMenu_Form", "Combo7", "ｴｸｾﾙ", "other,items"});
  RestoreFormState(form);
  EXPECT_EQ(form.Combo7.ListCount(), 3);
  EXPECT_EQ(form.Combo7.Text(), "ｴｸｾﾙ");
  // With no matching item a fixed list falls back to its first entry, where Combo4 ends with no
  // selection (-1).
  PutFormStateRecord({"ComMenu_Form", "Combo7", "none of them", ""});
  RestoreFormState(form);
  EXPECT_EQ(form.Combo7.ListIndex(), 0);
}

TEST_F(FormStateTest, RestoresOtherKindsAndReportsWhetherAnythingMatched) {
  EXPECT_EQ(RestoreFormState(form), 0);
  PutFormStateRecord({"ComMenu_Form", "Text2", "ABC", ""});
  // Empty pieces between commas are kept, but the trailing comma adds no item: three items, not
  // four.
  PutFormStateRecord({"ComMenu_Form", "List1", "p,,q,", ""});
  PutFormStateRecord({"ComMenu_Form", "Check14", "1", ""});
  PutFormStateRecord({"ComMenu_Form", "Option3", "1", ""});
  PutFormStateRecord({"ComMenu_Form", "Shape1", "tag", "300,400"});
  PutFormStateRecord({"ComMenu_Form", "Image1", "pic", ""});
  PutFormStateRecord({"Other_Form", "Text2", "not mine", ""});
  // Six records match, yet the result is 1: it is a flag, not a count.
  EXPECT_EQ(RestoreFormState(form), 1);
  EXPECT_EQ(form.Text2.Text(), "ABC");
  EXPECT_EQ(form.List1.Items(), (std::vector<std::string>{"p", "", "q"}));
  EXPECT_EQ(form.Check14.Value(), 1);
  EXPECT_TRUE(form.Option3.Value());
  EXPECT_EQ(form.Shape1.Tag(), "tag");
  EXPECT_EQ(form.Shape1.Top(), 300);
  EXPECT_EQ(form.Shape1.Left(), 400);
  EXPECT_EQ(form.Image1.Tag(), "pic");

  PutFormStateRecord({"ComMenu_Form", "Shape1", "t2", "top,left"});  // not a position
  PutFormStateRecord({"ComMenu_Form", "Check14", "2", ""});
  RestoreFormState(form);
  EXPECT_EQ(form.Shape1.Top(), 300);
  EXPECT_EQ(form.Check14.Value(), 0);
}

TEST_F(FormStateTest, StoreIsBoundedAndCanBeEmptied) {
  for (int i = 0; i < kMaxFormStateRecords; ++i) {
    // Each new key takes the next index, so key "7" sits at index 7, as the checks below assume.
    ASSERT_EQ(PutFormStateRecord({"F", std::to_string(i), "", ""}), i);
  }
  EXPECT_EQ(PutFormStateRecord({"F", "one more", "", ""}), -1);
  EXPECT_EQ(PutFormStateRecord({"F", "7", "updated", ""}), 7);
  SaveFormState(form);  // no room for new keys: nothing added, nothing lost
  EXPECT_EQ(FormStateCount(), kMaxFormStateRecords);
  EXPECT_EQ(FormStateRecords()[7].Value, "updated");
  ClearFormStateStore();
  EXPECT_EQ(FormStateCount(), 0);
}

}  // namespace
}  // namespace zelvart
