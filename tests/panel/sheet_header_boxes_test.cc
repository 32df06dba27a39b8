// The shipped screen control files show the header boxes each cut-plate order sheet reads
// (layouts 1, 2, 3, 4 with options 1 to 4, 5 with options 1 to 3, 6, 8 and 9), with their
// buttons, inside the header frame and clear of one another; every other header box stays out of
// view. Layout 4 with option 1 also shows its extra-item check box, clear of the settings around
// it.
#include <algorithm>
#include <string>
#include <vector>

#include "panel/header_fields.h"
#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

// One row of the test below: a layout, an option and the header boxes expected in view. For each
// row the test starts a session on that layout, clicks the option, opens the header frame, then
// walks HeaderFields() and checks every box against the list. The order of names is free, but a
// name counts only if HeaderFields() has it as a box.
struct SheetCase {
  int layout;
  const char* option;  // layout 4: the layout option chosen ("" none)
  std::vector<std::string> boxes;
};

// Edges that merely touch do not overlap: a control from 0 to 100 and one starting at 100 give 100
// < 100, which is false. Positions are compared as they stand, so both controls should share a
// container.
bool Overlap(const ui::Control& a, const ui::Control& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

class SheetHeaderBoxesTest : public PanelTest {
 protected:
  void SetUp() override {
    // The override replaces the base set-up, so it has to be called explicitly, before the shipped
    // files are put in use.
    PanelTest::SetUp();
    UseShippedInstall();
  }
};

TEST_F(SheetHeaderBoxesTest, EachSheetShowsTheBoxesItReads) {
  // Shared by layouts 3, 6 and 8 and by layout 4 with option 3.
  const std::vector<std::string> layout3 = {"Text2",  "Text5",  "Text14", "Text15",
                                            "Text16", "Text23", "Text24", "Text25"};
  const SheetCase cases[] = {
      {1, "", {"Text2", "Text3", "Text4", "Text11"}},
      {2, "", {"Text2", "Text3", "Text16", "Text17", "Text18", "Text11"}},
      {3, "", layout3},
      {4, "3", layout3},
      {4,
       "1",
       {"Text2", "Text26", "Text27", "Text28", "Text4", "Text3", "Text11", "Text16", "Text29"}},
      {4, "2", {"Text2", "Text26", "Text27", "Text31", "Text4", "Text3", "Text11"}},
      {4,
       "5",
       {"Text2", "Text26", "Text27", "Text31", "Text4", "Text3", "Text11", "Text45", "Text42"}},
      {4,
       "6",
       {"Text2", "Text26", "Text35", "Text45", "Text4", "Text3", "Text11", "Text34", "Text24"}},
      {4,
       "7",
       {"Text5", "Text2", "Text26", "Text15", "Text16", "Text23", "Text24", "Text25", "Text48",
        "Text49"}},
      {4,
       "4",
       {"Text2", "Text26", "Text27", "Text31", "Text4", "Text3", "Text11", "Text28", "Text44",
        "Text42"}},
      {6, "", layout3},
      {8, "", layout3},
      {9, "", {"Text2", "Text14", "Text15", "Text16", "Text25", "Text43", "Text46", "Text47"}},
      {5, "1", {"Text2", "Text37", "Text35", "Text36", "Text28", "Text24", "Text49"}},
      {5, "2", {"Text2", "Text37", "Text38", "Text39", "Text33", "Text23", "Text49"}},
      {5, "3", {"Text2", "Text35", "Text37", "Text47", "Text33", "Text23", "Text49"}},
      {7, "", {"Text2", "Text37", "Text35", "Text36", "Text28", "Text24"}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.layout) + "-" + c.option);
    // The layout number must be on disk before the new session and its panel start.
    PutLines("mykey.dat", {std::to_string(c.layout)});
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    const std::string option = c.option;
    // Option N is the button Option(N+2), so "1" clicks Option3 and "7" clicks Option9. Layout 5
    // uses the first three as well, and an empty option clicks nothing.
    if (option == "1") panel.Option3.UserClick();
    if (option == "2") panel.Option4.UserClick();
    if (option == "3") panel.Option5.UserClick();
    if (option == "4") panel.Option6.UserClick();
    if (option == "5") panel.Option7.UserClick();
    if (option == "6") panel.Option8.UserClick();
    if (option == "7") panel.Option9.UserClick();
    // A missing screen control file would have raised a message box by now.
    EXPECT_TRUE(boxes().Log().empty());
    // The extra-item box of option 1: in view with its caption, clear of its neighbours.
    const bool extra_item = c.layout == 4 && option == "1";
    // Comparing the two booleans checks both directions: in view for layout 4 with option 1, at
    // 5220 or beyond for every other row.
    EXPECT_EQ(panel.Check25.Left() < 5220, extra_item);
    if (extra_item) {
      EXPECT_EQ(panel.Check25.Caption(), "追加工○");
      EXPECT_LE(panel.Check25.Left() + panel.Check25.Width(), 5220);
      // The casts give the list a single element type, since the controls are of different
      // classes.
      for (const ui::Control* other : {static_cast<const ui::Control*>(&panel.Command4),
                                       static_cast<const ui::Control*>(&panel.Check13),
                                       static_cast<const ui::Control*>(&panel.Check30),
                                       static_cast<const ui::Control*>(&panel.Check18),
                                       static_cast<const ui::Control*>(&panel.Frame7)}) {
        EXPECT_FALSE(Overlap(panel.Check25, *other)) << other->Name();
      }
    }
    // The rows below the folded header frame come into view when it opens.
    if (panel.Frame3.Height() < 1500) panel.Command36.UserClick();
    // Holds the boxes and buttons already checked in this row. Each new control is compared with
    // them before it joins, so every pair is tested once and none against itself; four boxes with
    // their buttons make 28 pairs.
    std::vector<const ui::Control*> shown;
    for (const HeaderField& field : HeaderFields()) {
      SCOPED_TRACE(field.box);
      const ui::Control& box = *panel.Find(field.box);
      const ui::Control& button = *panel.Find(field.button);
      const bool wanted = std::find(c.boxes.begin(), c.boxes.end(), field.box) != c.boxes.end();
      // A box counts as out of view by position, with Left at 5000 or more. An unlisted box in
      // view fails here just as a listed one out of view does.
      EXPECT_EQ(box.Left() < 5000, wanted);
      if (!wanted) continue;
      EXPECT_LT(button.Left(), 5000);
      for (const ui::Control* control : {&box, &button}) {
        // A control of zero width would pass the frame checks below without being visible.
        EXPECT_GT(control->Width(), 0);
        EXPECT_LE(control->Left() + control->Width(), panel.Frame3.Width());
        // The frame's height is read after the click above, so lower rows are measured against the
        // opened frame.
        EXPECT_LE(control->Top() + control->Height(), panel.Frame3.Height());
        for (const ui::Control* other : shown) {
          EXPECT_FALSE(Overlap(*control, *other)) << control->Name() << " on " << other->Name();
        }
        shown.push_back(control);
      }
    }
  }
}

}  // namespace
}  // namespace zelvart::testing
