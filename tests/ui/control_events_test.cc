// Events raised by setting values in code and by user actions on the control kinds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ui/ui_fixture.h"

namespace zelvart::ui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SetCase {
  const char* name;
  std::function<void(FormA&)> prepare;  // runs before the log is cleared
  std::function<bool(FormA&)> act;      // returns the setter's result
  bool result;
  EventLog events;
};

class EventsOnSetTest : public UiTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(EventsOnSetTest, RaisesExactlyTheClassicEvents) {
  const SetCase& c = GetParam();
  FormA& a = ShownA();
  if (c.prepare) c.prepare(a);
  Take();
  EXPECT_EQ(c.act(a), c.result);
  EXPECT_EQ(Take(), c.events);
}

auto Nothing = [](FormA&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, EventsOnSetTest,
    ::testing::Values(
        SetCase{"CheckTicked",
                Nothing,
                [](FormA& a) { return a.Check1.SetValue(1); },
                true,
                {"Click Check1"}},
        SetCase{"CheckSameValue",
                [](FormA& a) { a.Check1.SetValue(1); },
                [](FormA& a) { return a.Check1.SetValue(1); },
                true,
                {}},
        SetCase{"CheckGrey",
                Nothing,
                [](FormA& a) { return a.Check1.SetValue(2); },
                true,
                {"Click Check1"}},
        SetCase{"CheckInvalid", Nothing, [](FormA& a) { return a.Check1.SetValue(3); }, false, {}},
        SetCase{"OptionSelected",
                Nothing,
                [](FormA& a) {
                  a.Option1.SetValue(true);
                  return a.Option1.Value();
                },
                true,
                {"Click Option1"}},
        SetCase{"OptionSiblingClearedSilently",
                [](FormA& a) { a.Option1.SetValue(true); },
                [](FormA& a) {
                  a.Option2.SetValue(true);
                  return !a.Option1.Value() && a.Option2.Value();
                },
                true,
                {"Click Option2"}},
        SetCase{"OptionAlreadySelected",
                [](FormA& a) { a.Option1.SetValue(true); },
                [](FormA& a) {
                  a.Option1.SetValue(true);
                  return true;
                },
                true,
                {}},
        SetCase{"OptionDeselectedRaisesNothing",
                [](FormA& a) { a.Option1.SetValue(true); },
                [](FormA& a) {
                  a.Option1.SetValue(false);
                  return !a.Option1.Value();
                },
                true,
                {}},
        SetCase{"ComboListIndex",
                Nothing,
                [](FormA& a) { return a.Combo1.SetListIndex(1) && a.Combo1.Text() == "右"; },
                true,
                {"Click Combo1"}},
        SetCase{"ComboSameIndex",
                [](FormA& a) { a.Combo1.SetListIndex(1); },
                [](FormA& a) { return a.Combo1.SetListIndex(1); },
                true,
                {}},
        SetCase{"ComboMinusOneRaisesNothingAndEmptiesText",
                [](FormA& a) { a.Combo1.SetListIndex(2); },
                [](FormA& a) { return a.Combo1.SetListIndex(-1) && a.Combo1.Text().empty(); },
                true,
                {}},
        SetCase{"ComboIndexOutOfRange",
                Nothing,
                [](FormA& a) { return a.Combo1.SetListIndex(3) || a.Combo1.SetListIndex(-2); },
                false,
                {}},
        SetCase{"ListOnlyComboTextSelectsItem",
                Nothing,
                [](FormA& a) { return a.Combo1.SetText("下") && a.Combo1.ListIndex() == 2; },
                true,
                {"Click Combo1"}},
        SetCase{"ListOnlyComboUnknownTextRefused",
                [](FormA& a) { a.Combo1.SetListIndex(0); },
                [](FormA& a) { return a.Combo1.SetText("左") || a.Combo1.ListIndex() != 0; },
                false,
                {}},
        SetCase{"EditableComboText",
                Nothing,
                [](FormA& a) { return a.Combo2.SetText("SS400"); },
                true,
                {"Change Combo2"}},
        SetCase{"ComboClearEmptiesTextSilently",
                [](FormA& a) { a.Combo1.SetListIndex(0); },
                [](FormA& a) {
                  a.Combo1.Clear();
                  return a.Combo1.Text().empty() && a.Combo1.ListIndex() == -1;
                },
                true,
                {}},
        SetCase{"ListIndex",
                Nothing,
                [](FormA& a) { return a.List1.SetListIndex(2) && a.List1.Selected(2); },
                true,
                {"Click List1"}},
        SetCase{"ListMinusOne",
                [](FormA& a) { a.List1.SetListIndex(0); },
                [](FormA& a) { return a.List1.SetListIndex(-1) && a.List1.SelCount() == 0; },
                true,
                {}},
        SetCase{"MultiListSelectedFlag",
                Nothing,
                [](FormA& a) { return a.List2.SetSelected(1, true) && a.List2.ListIndex() == -1; },
                true,
                {"Click List2"}},
        SetCase{"MultiListSameFlag",
                [](FormA& a) { a.List2.SetSelected(1, true); },
                [](FormA& a) { return a.List2.SetSelected(1, true); },
                true,
                {}},
        SetCase{"TextChange",
                Nothing,
                [](FormA& a) {
                  a.Text1.SetText("PL-9");
                  return a.Text1.Text() == "PL-9";
                },
                true,
                {"Change Text1"}},
        SetCase{"TextSameValue",
                [](FormA& a) { a.Text1.SetText("PL-9"); },
                [](FormA& a) {
                  a.Text1.SetText("PL-9");
                  return true;
                },
                true,
                {}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(UiTest, HandlersNestWhenTheySetTheirOwnControl) {
  // A box that cannot be cleared: its Click sets it back, which raises Click again inside.
  FormA& a = ShownA();
  a.Check1.SetValue(1);
  Take();
  int depth = 0, max_depth = 0;
  a.Check1.OnClick([&] {
    ++depth;
    max_depth = std::max(max_depth, depth);
    log().push_back("Click Check1 value " + std::to_string(a.Check1.Value()));
    if (a.Check1.Value() == 0) a.Check1.SetValue(1);
    --depth;
  });
  a.Check1.UserClick();
  EXPECT_EQ(a.Check1.Value(), 1);
  EXPECT_EQ(max_depth, 2);
  // Show gave Text1 (first in tab order) the focus.
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text1", "GotFocus Check1", "Click Check1 value 0",
                                  "Click Check1 value 1"));
}

TEST_F(UiTest, DeselectingInsideClickDoesNotRecurse) {
  // A display-only list removes the selection at once in its Click handler.
  FormA& a = ShownA();
  int clicks = 0;
  a.List1.OnClick([&] {
    ++clicks;
    a.List1.SetListIndex(-1);
  });
  a.List1.UserSelect(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(a.List1.ListIndex(), -1);
  EXPECT_EQ(a.List1.SelCount(), 0);
}

TEST_F(UiTest, OptionGroupsArePerContainer) {
  FormA& a = ShownA();
  EXPECT_TRUE(a.Option3.Value());  // design value inside Frame1
  EXPECT_FALSE(a.Option1.Value());
  EXPECT_FALSE(a.Option2.Value());  // a group may have none selected
  a.Option1.UserClick();
  EXPECT_TRUE(a.Option1.Value());
  EXPECT_TRUE(a.Option3.Value());  // the frame's group is another group
  a.Option4.UserClick();
  EXPECT_FALSE(a.Option3.Value());
  EXPECT_TRUE(a.Option1.Value());
  EXPECT_THAT(Take(), ElementsAre("LostFocus Text1", "GotFocus Option1", "Click Option1",
                                  "LostFocus Option1", "GotFocus Option4", "Click Option4"));
  a.Option4.UserClick();  // clicking the selected option again changes nothing
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(UiTest, UserClicksByKind) {
  FormA& a = ShownA();
  a.Check1.UserClick();
  a.Check1.SetValue(2);
  a.Check1.UserClick();  // grey clears
  EXPECT_EQ(a.Check1.Value(), 0);
  a.Label5[2].UserClick();  // labels take no focus
  a.List1.UserSelect(1);
  a.List1.UserSelect(1);  // the user clicking the same item clicks again
  a.Combo1.UserSelect(0);
  a.Combo1.UserSelect(0);
  EXPECT_THAT(Take(),
              ElementsAre("LostFocus Text1", "GotFocus Check1", "Click Check1", "Click Check1",
                          "Click Check1", "Click Label5(2)", "LostFocus Check1", "GotFocus List1",
                          "Click List1", "Click List1", "LostFocus List1", "GotFocus Combo1",
                          "Click Combo1", "Click Combo1"));
}

TEST_F(UiTest, ExtendedListSelection) {
  FormA& a = ShownA();
  a.List2.UserSelect(0);
  a.List2.UserSelect(2, /*toggle=*/true);
  EXPECT_EQ(a.List2.SelCount(), 2);
  EXPECT_EQ(a.List2.ListIndex(), 2);  // the current position is the item last clicked
  a.List2.UserSelect(1);              // a plain click selects that item alone
  EXPECT_EQ(a.List2.SelCount(), 1);
  EXPECT_TRUE(a.List2.Selected(1));
  a.List2.SetListIndex(0);  // moves the position, keeps the flags
  EXPECT_TRUE(a.List2.Selected(1));
  EXPECT_FALSE(a.List2.Selected(0));
  a.List2.UserDblClickItem(2);
  EXPECT_EQ(Take().back(), "DblClick List2");
}

// Sorted lists use the program's one collation: case is ignored until the bytes break the tie,
// and an item identical to others goes after them.
TEST_F(UiTest, SortedListFollowsTheCollation) {
  FormA& a = ShownA();
  ListBox& list = a.List1;
  list.Clear();
  list.SetSorted(true);
  for (const char* s : {"beta", "Alpha", "ALPHA", "gamma", "alpha", "ｶﾞｾｯﾄ", "10", "2", "Beta"}) {
    list.AddItem(s);
  }
  EXPECT_THAT(list.Items(),
              ElementsAre("10", "2", "ALPHA", "Alpha", "alpha", "Beta", "beta", "gamma", "ｶﾞｾｯﾄ"));
  EXPECT_EQ(list.AddItem("beta"), 7);    // after the identical item
  EXPECT_EQ(list.AddItem("x", 11), -1);  // out of range: nothing added
  EXPECT_EQ(list.ListCount(), 10);
  EXPECT_EQ(list.List(10), "");
  EXPECT_FALSE(list.RemoveItem(10));
}

TEST_F(UiTest, ListIndexFollowsInsertionsAndRemovals) {
  FormA& a = ShownA();
  a.List1.SetListIndex(1);  // "b"
  a.List1.AddItem("first", 0);
  EXPECT_EQ(a.List1.ListIndex(), 2);
  EXPECT_EQ(a.List1.List(a.List1.ListIndex()), "b");
  a.List1.RemoveItem(2);
  EXPECT_EQ(a.List1.ListIndex(), -1);
  a.Combo1.SetListIndex(2);
  a.Combo1.RemoveItem(0);
  EXPECT_EQ(a.Combo1.ListIndex(), 1);
  EXPECT_EQ(a.Combo1.Text(), "下");
}

// Enter presses the button that has the focus, as Space does on the desktop; KeyPress sees the
// key first and may swallow it. Enter on a check box changes nothing.
TEST_F(UiTest, EnterPressesTheFocusedButton) {
  FormA& a = ShownA();
  a.Command1.SetFocus();
  Take();
  a.Command1.UserKey(13);
  a.Command1.UserKey('a');
  a.Check1.UserKey(13);
  EXPECT_THAT(Take(), ElementsAre("KeyPress Command1 13", "Click Command1", "KeyPress Command1 97",
                                  "LostFocus Command1", "GotFocus Check1", "KeyPress Check1 13"));
  EXPECT_EQ(a.Check1.Value(), 0);
  a.Command1.OnKeyPress([](int& key) { key = 0; });
  a.Command1.UserKey(13);
  EXPECT_THAT(Take(), ElementsAre("LostFocus Check1", "GotFocus Command1"));
}

TEST_F(UiTest, TextBoxKeysAndSelection) {
  FormA& a = ShownA();
  a.Text1.SetText("板厚12");
  a.Text1.SelectAll();
  EXPECT_EQ(a.Text1.SelLength(), 4);  // characters, not bytes
  EXPECT_EQ(a.Text1.SelText(), "板厚12");
  Take();
  a.Text1.UserKey(13);  // Enter is not swallowed, and changes nothing in a single-line box
  EXPECT_EQ(a.Text1.Text(), "板厚12");
  a.Text1.UserKey('A');  // replaces the selection
  EXPECT_EQ(a.Text1.Text(), "A");
  a.Text1.UserKey(8);
  EXPECT_EQ(a.Text1.Text(), "");
  a.Text1.OnKeyPress([](int& key) { key = key == 'a' ? 'B' : 0; });
  a.Text1.UserKey('a');
  a.Text1.UserKey('c');  // swallowed
  EXPECT_EQ(a.Text1.Text(), "B");
  a.Text1.UserType("ＰＬ");
  EXPECT_EQ(a.Text1.Text(), "BＰＬ");
  EXPECT_THAT(Take(),
              ElementsAre("KeyPress Text1 13", "KeyPress Text1 65", "Change Text1",
                          "KeyPress Text1 8", "Change Text1", "Change Text1", "Change Text1"));
  EXPECT_FALSE(a.Text1.SetSelection(-1, 0));
  EXPECT_TRUE(a.Text1.SetSelection(1, 99));
  EXPECT_EQ(a.Text1.SelLength(), 2);
}

TEST_F(UiTest, ControlArrayHandlersReceiveTheIndex) {
  FormA& a = ShownA();
  std::vector<int> clicked;
  a.Label5.OnClick([&](int i) { clicked.push_back(i); });
  a.Label5[3].UserClick();
  a.Label5[0].UserClick();
  EXPECT_THAT(clicked, ElementsAre(3, 0));
  EXPECT_EQ(a.Label5.Count(), 4);
  EXPECT_THROW(a.Label5[4], std::out_of_range);
  EXPECT_EQ(a.Find("label5", 2), &a.Label5[2]);
}

TEST_F(UiTest, DisabledAndHiddenControlsTakeNoUserInputButSettersStillRaise) {
  FormA& a = ShownA();
  a.Check1.SetEnabled(false);
  a.Command1.SetVisible(false);
  a.Frame1.SetEnabled(false);
  a.Check1.UserClick();
  a.Command1.UserClick();
  a.Option4.UserClick();  // inside the disabled frame
  EXPECT_THAT(Take(), IsEmpty());
  a.Check1.SetValue(1);
  EXPECT_THAT(Take(), ElementsAre("Click Check1"));
}

}  // namespace
}  // namespace zelvart::ui::testing

namespace zelvart::ui::testing {
namespace {

TEST_F(UiTest, SetItemsReplacesTheListAsOneAddPerItemWould) {
  FormA& a = ShownA();
  a.List2.UserSelect(1);
  a.List2.SetItems({"b", "a", "c"});
  EXPECT_THAT(a.List2.Items(), ::testing::ElementsAre("b", "a", "c"));
  EXPECT_EQ(a.List2.ListIndex(), -1);
  EXPECT_EQ(a.List2.SelCount(), 0);
  EXPECT_TRUE(a.List2.SetSelected(2, true));  // every new item has its flag

  const std::vector<std::string> texts = {"ｶﾞｾｯﾄ", "PL-9", "がせっと", "pl-9", "PL-9", "10", "9"};
  a.List1.SetSorted(true);
  a.List1.Clear();
  for (const std::string& t : texts) a.List1.AddItem(t);
  const std::vector<std::string> one_by_one = a.List1.Items();
  a.List1.SetItems(texts);
  EXPECT_EQ(a.List1.Items(), one_by_one);
}

// The rows a front end's list shows, however the user chose them: a change raises Click once, a
// click on the chosen row clicks again, and a single-selection list shown with nothing chosen
// keeps its row.
TEST_F(UiTest, ListsTakeTheRowsTheFrontEndShows) {
  FormA& a = ShownA();
  const auto clicks = [&] {
    int n = 0;
    for (const std::string& e : Take()) n += e.rfind("Click ", 0) == 0 ? 1 : 0;
    return n;
  };
  a.List2.UserSelectRows(2, {true, false, true});  // a Ctrl+click range
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(a.List2.SelCount(), 2);
  EXPECT_EQ(a.List2.ListIndex(), 2);
  a.List2.UserSelectRows(2, {true, false, true});  // nothing changed
  EXPECT_EQ(clicks(), 0);
  a.List2.UserSelectRows(2, {true, false, true}, /*clicked=*/true);
  EXPECT_EQ(clicks(), 1);
  a.List2.UserSelectRows(0, {false, false, false});  // the flags and the position
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(a.List2.SelCount(), 0);
  EXPECT_EQ(a.List2.ListIndex(), 0);

  a.List1.UserSelectRows(1, {false, true, false});
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(a.List1.ListIndex(), 1);
  a.List1.UserSelectRows(-1, {false, false, false});  // Ctrl+click cleared it on screen
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(a.List1.ListIndex(), 1);
  EXPECT_TRUE(a.List1.Selected(1));
  a.List1.SetEnabled(false);
  a.List1.UserSelectRows(2, {false, false, true});
  EXPECT_EQ(a.List1.ListIndex(), 1) << "a disabled list takes no input";
}

// Arrow keys on an option button choose the next one of its frame that the user can take, round
// the group in tab order; Esc presses the form's cancel button, where the focus is.
TEST_F(UiTest, ArrowKeysChooseOptionButtonsAndEscPressesTheCancelButton) {
  FormA& a = ShownA();
  a.Option1.UserClick();
  a.Option1.UserArrow(/*backwards=*/false);
  EXPECT_TRUE(a.Option2.Value());
  EXPECT_TRUE(a.Option2.HasFocus());
  EXPECT_FALSE(a.Option1.Value());
  a.Option2.UserArrow(false);  // round to the first of the group; Frame1's are another group
  EXPECT_TRUE(a.Option1.Value());
  a.Option2.SetEnabled(false);
  Take();
  a.Option1.UserArrow(true);  // the only one left
  EXPECT_TRUE(a.Option1.Value());
  EXPECT_THAT(Take(), IsEmpty());

  EXPECT_FALSE(a.UserEscape()) << "no cancel button";
  a.Command1.SetCancel(true);
  a.Text1.SetFocus();
  Take();
  EXPECT_TRUE(a.UserEscape());
  EXPECT_THAT(Take(), ElementsAre("Click Command1"));
  EXPECT_TRUE(a.Text1.HasFocus());
  a.Command1.SetEnabled(false);
  EXPECT_FALSE(a.UserEscape());
  EXPECT_THAT(Take(), IsEmpty());
}

}  // namespace
}  // namespace zelvart::ui::testing
