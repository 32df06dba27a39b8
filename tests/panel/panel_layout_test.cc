// The command panel's layout with the shipped program folder: every control the user sees has a
// size, lies inside the window and inside its frame, clear of a frame's caption, and overlaps no
// other control of the same container, for the shipped layout and its variants.
#include <string>
#include <vector>

#include "panel/installation_profile.h"
#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

// The client size of a control's container (the form when it lies on the form).
void ContainerSize(const ui::Control& c, ui::Twips& width, ui::Twips& height) {
  if (const ui::Control* frame = c.Container()) {
    width = frame->Width();
    height = frame->Height();
  } else {
    width = c.form().Width();
    height = c.form().Height();
  }
}

// Out of view by position: wholly right of or below its container (or left of or above it).
// A control without a size at the origin is not out of view: it shows as a speck.
bool Parked(const ui::Control& c) {
  ui::Twips width = 0, height = 0;
  ContainerSize(c, width, height);
  return c.Left() >= width || c.Top() >= height || (c.Width() > 0 && c.Left() + c.Width() <= 0) ||
         (c.Height() > 0 && c.Top() + c.Height() <= 0);
}

// Whether the user sees the control: shown by its flags, not parked, nor any frame it lies in.
bool Seen(const ui::Control& c) {
  if (c.Kind() == ui::ControlKind::kTimer || !c.EffectivelyVisible()) return false;
  for (const ui::Control* p = &c; p != nullptr; p = p->Container()) {
    if (Parked(*p)) return false;
  }
  return true;
}

// One pixel: a frame's border line, and the least gap that keeps two controls apart on screen
// (two swatches of one colour with no gap show as one block).
constexpr ui::Twips kPixel = 15;

// Whether the frame draws a border line round its area.
bool Bordered(const ui::Control* container) {
  const auto* frame = dynamic_cast<const ui::Frame*>(container);
  return frame != nullptr && frame->Border();
}

// The layout faults of a form, one line each; empty when it is tidy.
std::vector<std::string> LayoutFaults(const ui::Form& form) {
  std::vector<std::string> faults;
  std::vector<const ui::Control*> seen;
  for (const ui::Control* c : form.Controls()) {
    if (!Seen(*c)) continue;
    const std::string where = c->Container() ? c->Container()->Name() : form.Name();
    ui::Twips width = 0, height = 0;
    ContainerSize(*c, width, height);
    // The header frame folds: its rows below the folded height come into view when it opens.
    if (where == "Frame3" && c->Top() >= height) continue;
    seen.push_back(c);
    if (c->Width() <= 0 || c->Height() <= 0) faults.push_back(c->Name() + " has no size");
    // Inside a bordered frame a control keeps a pixel clear of the border line.
    const ui::Twips border = Bordered(c->Container()) ? 2 * kPixel : 0;
    if (c->Left() < border || c->Top() < border || c->Left() + c->Width() > width - border ||
        c->Top() + c->Height() > height - border) {
      faults.push_back(c->Name() + " is cut off by " + where);
    }
    if (c->Container() != nullptr && !c->Container()->Caption().empty() && c->Top() < 180) {
      faults.push_back(c->Name() + " covers the caption of " + where);
    }
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const ui::Control& a = *seen[i];
      const ui::Control& b = *seen[j];
      if (a.Container() != b.Container()) continue;
      if (a.Left() < b.Left() + b.Width() + kPixel && b.Left() < a.Left() + a.Width() + kPixel &&
          a.Top() < b.Top() + b.Height() + kPixel && b.Top() < a.Top() + a.Height() + kPixel) {
        faults.push_back(a.Name() + " overlaps " + b.Name());
      }
    }
  }
  return faults;
}

class PanelLayoutTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    UseShippedInstall();
  }
};

TEST_F(PanelLayoutTest, ShippedLayoutIsTidyOnEveryToolPageAndWithTheColourFilter) {
  OpenDrawing(WriteDrawing("plan.zrw"));
  ComMenu_Form& panel = OpenPanel();
  loop().Advance(200);  // the step sequencer's first tick: layout-dependent controls
  EXPECT_TRUE(boxes().Log().empty());
  EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
  // What a user of the parts list works with is there, large enough to use.
  for (const char* name :
       {"Command1",  "Command3",  "Command6",  "Command2",  "Command5",  "Combo8",
        "Combo1",    "Combo5",    "Combo26",   "Label9",    "Text1",     "Text2",
        "Text4",     "Command36", "Check17",   "Text8",     "LGaikei",   "Command7",
        "Command24", "Option1",   "Combo4",    "Combo6",    "Combo7",    "Text9",
        "Text10",    "Text41",    "Command48", "Check14",   "Check13",   "Check20",
        "Text12",    "Check18",   "Command10", "Command47", "Command38", "Command27"}) {
    SCOPED_TRACE(name);
    const ui::Control& c = *panel.Find(name);
    EXPECT_TRUE(Seen(c));
    EXPECT_GE(c.Width(), 240);
    EXPECT_GE(c.Height(), 240);
  }
  for (const char* name : {"Frame7", "Text5", "Check21", "Check29", "Check30", "Command60",
                           "Frame9", "Check1", "Command4"}) {
    EXPECT_FALSE(Seen(*panel.Find(name))) << name;
  }

  // The other tool pages take the first one's place.
  panel.Command24.UserClick();
  EXPECT_TRUE(Seen(panel.Command58));
  EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
  panel.Command24.UserClick();
  EXPECT_TRUE(Seen(panel.Command26));
  EXPECT_FALSE(Seen(panel.Command7));
  EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());

  // Clearing "all colours" shows the eight filter boxes and 8色選択 in their own row.
  panel.Check13.UserClick();
  ASSERT_EQ(panel.Check13.Value(), 0);
  EXPECT_TRUE(Seen(panel.Check8));
  EXPECT_TRUE(Seen(panel.Command4));
  EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
}

TEST_F(PanelLayoutTest, OtherLayoutNumbersAreTidyToo) {
  const struct {
    int layout;
    bool options;  // the layout options are in view
  } kCases[] = {{1, false}, {4, true}, {5, true}, {10, true}, {13, false}};
  OpenDrawing(WriteDrawing("plan.zrw"));
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.layout);
    PutLines("mykey.dat", {std::to_string(c.layout)});
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    loop().Advance(200);
    EXPECT_TRUE(boxes().Log().empty());
    EXPECT_EQ(Seen(panel.Option4), c.options);
    EXPECT_EQ(Seen(panel.Option5), c.options && c.layout != 10);
    EXPECT_EQ(Seen(panel.Option9), c.options && c.layout == 4);
    // Layout 10's own controls: その他設定 in the title's place, 材質別, 数量の合計を表示する.
    const ui::Control* const layout_ten_controls[] = {&panel.Command60, &panel.Check29,
                                                      &panel.Check30};
    for (const ui::Control* own : layout_ten_controls) {
      EXPECT_EQ(Seen(*own), c.layout == 10) << own->Name();
    }
    EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
  }
}

// Every layout number's panel, and each of its layout options: no control the user sees
// overlaps or touches another of its frame, and none crosses its frame's border or the panel's
// edge. The options shown are those the profile has a template for ("1" the first entry, "2" the
// second ...), and none where it has one template only.
TEST_F(PanelLayoutTest, EveryLayoutAndLayoutOptionIsTidy) {
  OpenDrawing(WriteDrawing("plan.zrw"));
  for (int layout = 0; layout <= 13; ++layout) {
    PutLines("mykey.dat", {std::to_string(layout)});
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    loop().Advance(200);
    EXPECT_TRUE(boxes().Log().empty());
    int templates = 0;
    for (std::string name, file; ReadLayoutListEntry(name, file, templates);) ++templates;
    std::vector<ui::OptionButton*> options;  // the layout options in view, "1" to "7"
    for (int i = 0; i < 7; ++i) {
      auto* option = panel.FindAs<ui::OptionButton>("Option" + std::to_string(3 + i));
      ASSERT_NE(option, nullptr);
      EXPECT_EQ(Seen(*option), templates > 1 && i < templates)
          << "layout " << layout << " option " << i + 1 << ", " << templates << " template(s)";
      if (Seen(*option)) options.push_back(option);
    }
    if (options.empty()) options.push_back(nullptr);
    for (ui::OptionButton* option : options) {
      SCOPED_TRACE("layout " + std::to_string(layout) +
                   (option != nullptr ? " option " + option->Caption() : ""));
      if (option != nullptr) option->UserClick();
      EXPECT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
      // The header frame opened shows its further rows, tidy too.
      const ui::Twips folded = panel.Frame3.Height();
      panel.Command36.UserClick();
      if (panel.Frame3.Height() != folded) {
        // Opened, the frame lies over the controls below it, as it is meant to.
        std::vector<std::string> faults = LayoutFaults(panel);
        std::erase_if(faults, [](const std::string& f) {
          return f.starts_with("Frame3 overlaps") || f.ends_with("overlaps Frame3");
        });
        EXPECT_THAT(faults, ::testing::IsEmpty()) << "header frame opened";
        panel.Command36.UserClick();
      }
    }
  }
}

// The check itself: a box without a size, a button moved onto another and a box reaching out
// of its frame are each reported.
TEST_F(PanelLayoutTest, FaultsAreReported) {
  ComMenu_Form& panel = OpenPanel();
  ASSERT_THAT(LayoutFaults(panel), ::testing::IsEmpty());
  panel.Combo2.Move(990, 1860, 0, 0);
  panel.Command6.SetLeft(panel.Command1.Left() + 100);
  panel.Text3.SetWidth(panel.Frame3.Width());
  panel.Option1.SetTop(60);
  // Two colour rows with no gap between them, the last one on the frame's lower border line.
  panel.Check16.SetTop(panel.Check15.Top() + panel.Check15.Height());
  panel.Check17.SetTop(panel.Frame5.Height() - panel.Check17.Height());
  EXPECT_THAT(LayoutFaults(panel),
              ::testing::UnorderedElementsAre(
                  "Combo2 has no size", "Command1 overlaps Command6", "Text3 is cut off by Frame3",
                  "Option1 covers the caption of Frame6", "Check15 overlaps Check16",
                  "Check17 is cut off by Frame5"));
}

}  // namespace
}  // namespace zelvart::testing
