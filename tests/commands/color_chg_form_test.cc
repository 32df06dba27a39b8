// The bulk colour change: the dialog's choices and swatches, the change of every element of one
// colour in one undo step, and the dialog opened from the panel.
#include "commands/color_chg_form.h"

#include "edit_command_fixture.h"
#include "panel/panel_dialogs.h"

namespace zelvart::testing {
namespace {

// Each test opens the dialog, picks a source colour on the left and a target on the right, and
// presses OK with the expected message boxes queued beforehand. Option numbers carry the choice:
// the left side uses the colour number itself, the right side the colour plus 16. Results are read
// from the attributes of elements drawn by the test, and from whether the form is still loaded.
class ColourChangeTest : public EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    ConnectColourChangeDialog();
  }
  ColorChg_Form& Open() {
    EXPECT_TRUE(OpenPanelDialog(kColourChangeDialog));
    ColorChg_Form* form = app().Loaded<ColorChg_Form>();
    EXPECT_NE(form, nullptr);
    return *form;
  }
};

TEST_F(ColourChangeTest, ThePanelButtonOpensTheDialogWithColourEightOnBothSides) {
  ComMenu_Form& panel = OpenPanel();
  panel.Command26.UserClick();
  ColorChg_Form* form = app().Loaded<ColorChg_Form>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), " 色の一括変更");
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->FromColour(), 8);
  EXPECT_EQ(form->ToColour(), 8);
  EXPECT_EQ(form->Label1[1].BackColor(), ui::Rgb(255, 0, 0));
  // Swatch labels are numbered one below their options, so label 24 goes with option 25, which is
  // colour 25 - 16 = 9 on the right.
  EXPECT_EQ(form->Label1[24].BackColor(), Globals().ColourTable[9]);
  form->Label1[18].UserClick();  // the swatch of colour 3 on the right
  EXPECT_TRUE(form->Option(19).Value());
  EXPECT_EQ(form->ToColour(), 3);
  // Colour 8 on both sides again: the question, then nothing.
  form->Option(24).UserClick();
  // The answer is queued before the click because the click itself raises the question. No result
  // message is queued, as equal colours end the action after the question.
  boxes().Expect("色変更確認", kColourChangeQuestion, ui::Answer::kYes);
  form->Command1.UserClick();
  EXPECT_NE(app().Loaded<ColorChg_Form>(), nullptr);
  EXPECT_EQ(ui::DefaultAnswer(boxes().Log().back().request), ui::Answer::kNo) << "Enter changes";
}

TEST_F(ColourChangeTest, EveryElementOfTheColourChangesInOneStep) {
  engine::EngineElement dashed;
  dashed.Define(0, 0, 10, 0);
  const std::int32_t line = Add(dashed, 2, 3);
  const std::int32_t text = Text(0, 10, "SS400", 3.5, 1.0, 2, 2);
  const std::int32_t dead = Line(0, 20, 10, 20, 2);
  const std::int32_t blue = Line(0, 30, 10, 30, 5);
  // The deleted line also has colour 2, so the change has to pass over a dead element of the
  // source colour.
  doc_->DeleteElement(dead);
  ColorChg_Form& form = Open();
  form.Option(2).UserClick();
  form.Option(21).UserClick();
  // Answering No comes first: the line must keep colour 2 and no result message may follow.
  boxes().Expect("色変更確認", kColourChangeQuestion, ui::Answer::kNo);
  form.Command1.UserClick();
  EXPECT_EQ(Attributes(line).Colour(), 2);
  boxes().Expect("色変更確認", kColourChangeQuestion, ui::Answer::kYes);
  boxes().Expect("確認", kColourChangedMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_EQ(Attributes(line).Colour(), 5);
  EXPECT_EQ(Attributes(line).LineType(), 3);
  EXPECT_EQ(Attributes(text).Colour(), 5);
  EXPECT_EQ(Attributes(text).FontIndex(), 2);
  // Equality with the element as first defined shows that the change touches attributes and not
  // geometry.
  EXPECT_EQ(Element(line), dashed);
  // The line and text are now colour 5 and the other colour 2 line is deleted, so a repeat finds
  // nothing. It must add no undo step either, or the single Undo below would not bring colour 2
  // back.
  boxes().Expect("色変更確認", kColourChangeQuestion, ui::Answer::kYes);
  boxes().Expect("確認", kColourNotFoundMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  doc_->Undo();
  EXPECT_EQ(Attributes(line).Colour(), 2);
  EXPECT_EQ(Attributes(text).Colour(), 2);
  // This line had colour 5 from the start. Undo restores the changed elements and does not turn
  // everything of colour 5 into 2.
  EXPECT_EQ(Attributes(blue).Colour(), 5);
  form.Command2.UserClick();
  EXPECT_EQ(app().Loaded<ColorChg_Form>(), nullptr);
}

TEST_F(ColourChangeTest, WithoutADrawingOkAsksAndDoesNothing) {
  engine_.CloseDocument(doc_, false);
  ColorChg_Form& form = Open();
  form.Option(2).UserClick();
  boxes().Expect("色変更確認", kColourChangeQuestion, ui::Answer::kYes);
  form.Command1.UserClick();
  EXPECT_EQ(ReplaceElementColour(2, 5), 0);
}

}  // namespace
}  // namespace zelvart::testing
