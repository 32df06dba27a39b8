// The colour and line-type dialog: preselection in both modes, what OK writes and starts, the
// code an opening was set up with, and OK or ｷｬﾝｾﾙ that must change nothing.
#include "rules/colour_line_type_form.h"

#include "rules/rules_fixture.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the colour dialog through simulated clicks and compares what it leaves behind in the
// global choices, in a panel's text box and swatch, and in two callbacks. PanelSide supplies that
// box and swatch. The fixture's Open packs them into a link with callbacks that append to written_
// and started_, then hands the link to the dialog. Both vectors keep growing through a test, so
// later expectations count what earlier steps recorded.
class PanelSide : public ui::Form {
 public:
  explicit PanelSide(ui::App& app) : Form(app, "PanelSide") {}
  ui::TextBox& Text7 = Add<ui::TextBox>("Text7");
  ui::Label& LHole = Add<ui::Label>("LHole");
};

class ColourDialogTest : public RulesTest {
 protected:
  ColorLStyleSetForm& Open(const std::string& code) {
    PanelSide& side = app_.Get<PanelSide>();
    ColourDialogLink link;
    link.code = code;
    // Only code "3" gets a box, swatch and key. With "1" or "12" these members stay as the link's
    // defaults, so OK has no panel control to update.
    if (code == "3") {
      link.box = &side.Text7;
      link.swatch = &side.LHole;
      link.key = "zText7";
    }
    // The views are copied into strings because the text they point to need not outlive the call.
    link.write_setting = [this](std::string_view key, std::string_view value) {
      written_.push_back(std::string(key) + "=" + std::string(value));
    };
    link.start_command = [this](std::string_view command) { started_.emplace_back(command); };
    ColorLStyleSetForm& dialog = app_.Get<ColorLStyleSetForm>();
    dialog.Open(std::move(link));
    return dialog;
  }
  PanelSide& Side() { return app_.Get<PanelSide>(); }
  std::vector<std::string> written_;
  std::vector<std::string> started_;
};

TEST_F(ColourDialogTest, LineModePreselectsAndOkSetsBothChoices) {
  struct Case {
    std::int16_t colour, type;
    int shown_colour, shown_type;
  };
  // {0, 0} and {17, 9} fall just outside colours 1 to 16 and types 1 to 8, so both show the
  // fallback, colour 8 and type 1. {16, 8} is the upper edge and is kept. The last row must stay
  // last: its 1 and 2 are the values the cancel check below expects to find.
  const Case cases[] = {{0, 0, 8, 1}, {17, 9, 8, 1}, {5, 1, 5, 1}, {16, 8, 16, 8}, {1, 2, 1, 2}};
  for (const Case& c : cases) {
    Globals().LineColourChoice = c.colour;
    Globals().LineTypeChoice = c.type;
    ColorLStyleSetForm& dialog = Open("1");
    EXPECT_EQ(dialog.Caption(), " 図形の色/線種の設定");
    EXPECT_TRUE(dialog.Frame4.Visible());
    EXPECT_EQ(dialog.SelectedColour(), c.shown_colour) << c.colour;
    EXPECT_EQ(dialog.SelectedLineType(), c.shown_type) << c.type;
    dialog.Command1.UserClick();
    EXPECT_EQ(Globals().LineColourChoice, c.shown_colour);
    EXPECT_EQ(Globals().LineTypeChoice, c.shown_type);
  }
  EXPECT_THAT(started_, ElementsAre("SENSYU", "SENSYU", "SENSYU", "SENSYU", "SENSYU"));

  ColorLStyleSetForm& dialog = Open("1");
  // Control arrays count from 0 and choices from 1, so index 11 gives colour 12 and index 6 below
  // gives type 7.
  dialog.Label1[11].UserClick();  // a swatch picks its colour
  dialog.Label2[6].UserClick();   // a sample picks its line type
  EXPECT_EQ(dialog.SelectedColour(), 12);
  EXPECT_EQ(dialog.SelectedLineType(), 7);
  EXPECT_EQ(dialog.Label1[11].BackColor(), Globals().ColourTable[12]);
  EXPECT_EQ(dialog.Line1[6].LineType(), 7);
  dialog.Command2.UserClick();  // ｷｬﾝｾﾙ
  EXPECT_EQ(Globals().LineColourChoice, 1);
  EXPECT_EQ(Globals().LineTypeChoice, 2);
  EXPECT_EQ(started_.size(), 5u);
  EXPECT_TRUE(written_.empty());
}

TEST_F(ColourDialogTest, CategoryModePreselectsOnlyAnExactColourNumber) {
  struct Case {
    const char* stored;
    int shown;
  };
  // Surrounding blanks are ignored, but "012" and "12.0" are refused although they equal 12 as
  // numbers. A result of 0 means that no colour is selected.
  const Case cases[] = {{" 12 ", 12}, {"5", 5}, {"012", 0}, {"12.0", 0},
                        {"abc", 0},   {"", 0},  {"17", 0}};
  for (const Case& c : cases) {
    Side().Text7.SetText(c.stored);
    ColorLStyleSetForm& dialog = Open("3");
    EXPECT_EQ(dialog.Caption(), " 図形の色設定");
    EXPECT_EQ(dialog.Label13.Caption(), " 切抜孔 ");
    EXPECT_FALSE(dialog.Frame4.Visible());
    EXPECT_FALSE(dialog.Label2[0].Enabled());
    EXPECT_EQ(dialog.SelectedColour(), c.shown) << "'" << c.stored << "'";
    dialog.Command2.UserClick();
  }
}

TEST_F(ColourDialogTest, CategoryOkWritesBoxSwatchKeyAndStartsTheCommand) {
  // A marker value: category mode hides the line types, so OK must leave this 4 alone.
  Globals().LineTypeChoice = 4;
  Side().Text7.SetText("2");
  ColorLStyleSetForm& dialog = Open("3");
  dialog.ColourOption(5).UserClick();
  dialog.Command1.UserClick();
  EXPECT_EQ(Side().Text7.Text(), "5");
  EXPECT_EQ(Side().LHole.BackColor(), ui::Rgb(0, 0, 255));
  EXPECT_THAT(written_, ElementsAre("zText7=5"));
  EXPECT_EQ(Globals().LineColourChoice, 5);
  EXPECT_EQ(Globals().LineTypeChoice, 4);
  EXPECT_THAT(started_, ElementsAre("SENSYU"));
  // OK unloads the form, so the dialog reference must not be used after the click.
  EXPECT_EQ(app_.Loaded<ColorLStyleSetForm>(), nullptr);
}

TEST_F(ColourDialogTest, OkWithoutAColourChangesNothingAndStartsNothing) {
  Globals().LineColourChoice = 9;
  Side().Text7.SetText("abc");
  ColorLStyleSetForm& dialog = Open("3");
  dialog.Command1.UserClick();
  EXPECT_EQ(Side().Text7.Text(), "abc");
  EXPECT_EQ(Globals().LineColourChoice, 9);
  EXPECT_THAT(written_, IsEmpty());
  EXPECT_THAT(started_, IsEmpty());
  EXPECT_EQ(app_.Loaded<ColorLStyleSetForm>(), nullptr);

  // A code that names no category: OK sets only the colour of the line-type command.
  Open("12").ColourOption(3).UserClick();
  // Open's result was not kept above, so the form still loaded is looked up again.
  app_.Loaded<ColorLStyleSetForm>()->Command1.UserClick();
  EXPECT_EQ(Globals().LineColourChoice, 3);
  EXPECT_THAT(written_, IsEmpty());
  EXPECT_THAT(started_, ElementsAre("SENSYU"));
}

TEST_F(ColourDialogTest, ANewRequestSetsTheOpenDialogUpAnew) {
  // The box holds 6 and the global 2, so the selection shown later tells which of the two the
  // dialog read.
  Side().Text7.SetText("6");
  Globals().LineColourChoice = 2;
  ColorLStyleSetForm& dialog = Open("1");
  Open("3");  // the swatch clicked while the line mode is open
  EXPECT_EQ(&dialog, app_.Loaded<ColorLStyleSetForm>());
  EXPECT_EQ(dialog.Caption(), " 図形の色設定");
  EXPECT_EQ(dialog.SelectedColour(), 6);
  dialog.ColourOption(10).UserClick();
  dialog.Command1.UserClick();  // colours category 3, the code it was set up with
  // The first link had no key, so this entry proves that the second link replaced it.
  EXPECT_THAT(written_, ElementsAre("zText7=10"));
  EXPECT_EQ(Side().LHole.BackColor(), Globals().ColourTable[10]);
}

}  // namespace
}  // namespace zelvart::testing
