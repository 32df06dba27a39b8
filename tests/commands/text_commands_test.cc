// The text pick and text size commands: copying a drawing text into the focused header box,
// and the text size dialog's loading, matching, refusals and changes.
#include "commands/text_commands.h"

#include "commands/moji_size_form.h"
#include "edit_command_fixture.h"

namespace zelvart::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MojiInputTest : public EditCommandTest {};

// The target box is known only by the name in PanelRequest().FocusedField. A successful copy
// clears that name, so each copy needs a box focused anew, while a pick that is not a text leaves
// the name for the next pick.
TEST_F(MojiInputTest, APickedTextGoesIntoTheFocusedBoxOnce) {
  ComMenu_Form& panel = OpenPanel();
  const std::int32_t text = Text(0, 0, "東京工場");
  const std::int32_t line = Line(10, 10, 20, 10);
  driver_->Exec("MojiInput");
  EXPECT_EQ(driver_->PromptText(), "ﾃｷｽﾄﾎﾞｯｸｽを指示後、図面内の文字を指示");
  PanelRequest().FocusedField = "Text2";
  driver_->Pick(line);  // not a text: nothing copied, the box stays named
  EXPECT_EQ(PanelRequest().FocusedField, "Text2");
  driver_->Pick(text);
  EXPECT_EQ(panel.Text2.Text(), "東京工場");
  EXPECT_EQ(PanelRequest().FocusedField, "");
  // Emptied so that an unwanted second copy would show; with the old string left in the box, it
  // would look the same as no copy.
  panel.Text2.SetText("");
  driver_->Pick(text);  // no box focused since: nothing copied
  EXPECT_EQ(panel.Text2.Text(), "");
  // Still at the picking step: neither a copy nor an ignored pick ends the command.
  EXPECT_EQ(driver_->Step(), 10);
}

// The dialog is reached only through a pick, and OK writes to the drawing, so these tests set the
// boxes, press Command1 and read the result back from the drawing.
class MojiSizeTest : public EditCommandTest {
 protected:
  // Runs the command and picks `id`, which loads the dialog. Once OK or Command2 may have closed
  // it, ask app().Loaded again instead of using the returned reference.
  MojiSize_Form& PickText(std::int32_t id) {
    driver_->Exec("MojiSizeEdit");
    driver_->Pick(id);
    MojiSize_Form* form = app().Loaded<MojiSize_Form>();
    EXPECT_NE(form, nullptr);
    return *form;
  }
  // Reads from whatever doc_ points at now, so a test that moves doc_ to another drawing reads
  // that drawing's text. The id must be that of a text.
  engine::EngineTextAttributes TextOf(std::int32_t id) {
    return doc_->GetTextAttributes(id).value();
  }
};

// The dialog shows the width as a length, but the text stores it as a factor of its height. Height
// 3.5 with factor 0.9 shows 3.5 * 0.9 = 3.15; with the height set to 5 and the 3.15 left alone,
// the stored factor becomes 3.15 / 5 = 0.63.
TEST_F(MojiSizeTest, TheAbsoluteWidthStaysWhenTheHeightChanges) {
  const std::int32_t id = Text(0, 0, "PL12", 3.5, 0.9);
  MojiSize_Form& form = PickText(id);
  EXPECT_EQ(driver_->PromptText(), "文字を指示");
  EXPECT_EQ(form.Caption(), " 文字修正");
  EXPECT_EQ(form.Text1.Text(), "3.5");
  EXPECT_EQ(form.Text2.Text(), "3.15");
  EXPECT_EQ(form.Text3.Text(), "0");
  EXPECT_EQ(form.Text4.Text(), "PL12");
  form.Text1.SetText("5");
  form.Text4.SetText("PL16");  // not written: only the string box's check decides
  form.Check4.SetValue(0);
  boxes().Expect("確認", kTextChangedMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_DOUBLE_EQ(TextOf(id).Height(), 5);
  EXPECT_DOUBLE_EQ(TextOf(id).Width(), 0.63);
  EXPECT_EQ(TextOf(id).Text(), "PL12");
  EXPECT_EQ(app().Loaded<MojiSize_Form>(), nullptr);
}

// A pick made while the dialog is open refills the same form and moves the target, so OK writes to
// the second text and the first keeps its 3.5.
TEST_F(MojiSizeTest, ASecondPickShowsTheSecondTextsValues) {
  const std::int32_t first = Text(0, 0, "A", 3.5);
  const std::int32_t second = Text(0, 50, "B", 7);
  MojiSize_Form& form = PickText(first);
  driver_->Pick(second);
  EXPECT_EQ(form.Text1.Text(), "7");
  EXPECT_EQ(form.Text4.Text(), "B");
  boxes().Expect("確認", kTextChangedMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_DOUBLE_EQ(TextOf(second).Height(), 7);
  EXPECT_EQ(TextOf(second).Text(), "B");
  EXPECT_DOUBLE_EQ(TextOf(first).Height(), 3.5);
}

// Check5 widens the change from the picked text to all that match it. " SS400" and "SS400 " are
// equal once trimmed, and the height must be the picked text's 3.5, not the 4 typed since. The new
// string is trimmed as well before it is written.
TEST_F(MojiSizeTest, AllMatchingTextsCompareTrimmedStringsAndTickedProperties) {
  const std::int32_t picked = Text(0, 0, " SS400", 3.5, 1.0);
  const std::int32_t same = Text(0, 10, "SS400 ", 3.5, 0.5);
  const std::int32_t other_height = Text(0, 20, "SS400", 5, 1.0);
  const std::int32_t other_text = Text(0, 30, "SM490", 3.5, 1.0);
  MojiSize_Form& form = PickText(picked);
  form.Check5.SetValue(1);
  form.Check2.SetValue(0);  // widths differ: not compared
  form.Text1.SetText("4");
  form.Text4.SetText(" SS400B ");
  boxes().Expect("確認", kTextChangedMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  for (std::int32_t id : {picked, same}) {
    EXPECT_DOUBLE_EQ(TextOf(id).Height(), 4) << id;
    EXPECT_EQ(TextOf(id).Text(), "SS400B") << id;
  }
  EXPECT_DOUBLE_EQ(TextOf(other_height).Height(), 5);
  EXPECT_EQ(TextOf(other_text).Text(), "SM490");
  // A single undo must give back the old string, with its trailing blank.
  doc_->Undo();
  EXPECT_EQ(TextOf(same).Text(), "SS400 ");
}

// Height and width must be numbers above zero, and an empty box is no number. The spacing may be
// 0, which is what the dialog loads for a plain text, but not negative. The warning names the box
// at fault.
TEST_F(MojiSizeTest, BoxesThatHoldNoValidSizeAreRefusedAndTheDialogStays) {
  const std::int32_t id = Text(0, 0, "A", 3.5);
  MojiSize_Form& form = PickText(id);
  struct Case {
    ui::TextBox* box;
    const char* text;
    const char* named;
  } cases[] = {
      {&form.Text1, "abc", "文字の高さ"},  {&form.Text1, "0", "文字の高さ"},
      {&form.Text2, "-1", "文字の幅"},     {&form.Text2, "", "文字の幅"},
      {&form.Text3, "-0.5", "文字の間隔"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string kept = c.box->Text();
    c.box->SetText(c.text);
    boxes().Expect("警告", c.named, ui::Answer::kOk);
    form.Command1.UserClick();
    EXPECT_NE(app().Loaded<MojiSize_Form>(), nullptr);
    EXPECT_DOUBLE_EQ(TextOf(id).Height(), 3.5);
    // Puts the valid value back, so that the next case is refused for its own box and not for this
    // one.
    c.box->SetText(kept);
  }
}

// Two ways for OK to find no work: no property ticked, which passes silently, and no text left to
// change, which is reported. The dialog stays open after both.
TEST_F(MojiSizeTest, NothingToChangeIsSaidOrDone) {
  const std::int32_t id = Text(0, 0, " A", 3.5);
  MojiSize_Form& form = PickText(id);
  // All four property boxes off: OK does nothing at all.
  for (ui::CheckBox* c : {&form.Check1, &form.Check2, &form.Check3, &form.Check4}) c->SetValue(0);
  form.Command1.UserClick();
  // The picked text deleted since: no target.
  form.Check1.SetValue(1);
  doc_->DeleteElement(id);
  boxes().Expect("確認", kNoTextMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_NE(app().Loaded<MojiSize_Form>(), nullptr);
  // Command2 closes the dialog even though the text it was opened for is gone.
  form.Command2.UserClick();
  EXPECT_EQ(app().Loaded<MojiSize_Form>(), nullptr);
}

// The picked id is a text of the drawing it was picked in: with another drawing shown, OK
// changes no text of it (whatever its own text at that id), says why and closes the dialog.
TEST_F(MojiSizeTest, OkWithAnotherDrawingShownChangesNothing) {
  const std::int32_t id = Text(0, 0, "G1", 3.5);
  MojiSize_Form& form = PickText(id);
  // Text and TextOf work on doc_, which is about to move to the other drawing, so the first one is
  // kept here for the last check.
  engine::EngineDocument* picked_in = doc_;
  doc_ = &engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path("other.zrw")));
  // The case needs both drawings to have a text at the same id; otherwise a lookup by id alone
  // would fail and the test would pass for the wrong reason.
  ASSERT_EQ(Text(0, 0, "4枚", 5), id);
  boxes().Expect("警告", kTextDrawingGoneMessage, ui::Answer::kOk);
  form.Command1.UserClick();
  EXPECT_EQ(app().Loaded<MojiSize_Form>(), nullptr);
  EXPECT_EQ(TextOf(id).Text(), "4枚");
  EXPECT_DOUBLE_EQ(TextOf(id).Height(), 5);
  EXPECT_EQ(picked_in->GetTextAttributes(id)->Text(), "G1");
}

// A line loads no dialog, and the command stays at its step waiting for a text.
TEST_F(MojiSizeTest, PicksOfOtherKindsAreIgnored) {
  const std::int32_t line = Line(0, 0, 10, 0);
  driver_->Exec("MojiSizeEdit");
  driver_->Pick(line);
  EXPECT_EQ(app().Loaded<MojiSize_Form>(), nullptr);
  EXPECT_EQ(driver_->Step(), 10);
}

}  // namespace
}  // namespace zelvart::testing
