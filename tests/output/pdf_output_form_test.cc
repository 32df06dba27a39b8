// Tests of the PDF output: the print-area test, the warning, and the two buttons that start the
// engine's page setup and print commands.
#include "output/pdf_output_form.h"

#include <gtest/gtest.h>

#include "host/host_test_env.h"
#include "output/output_connection.h"
#include "panel/panel_dialogs.h"
#include "sheets/frame/output_items.h"

namespace zelvart {
namespace {

class PdfOutputTest : public testing::HostTest {
 protected:
  PdfOutputTest() {
    SetTarget("図面");
    ConnectOutputDialogs();
  }
  ~PdfOutputTest() override { ClearPanelDialogOpeners(); }
  bool IsOpen() const { return forms.Loaded<PDFOut_Form>() != nullptr; }
};

TEST_F(PdfOutputTest, WarnsWithoutPrintAreaAndFindsOneAmongManyElements) {
  boxes.Expect("警告", kNoPdfDataMessage, ui::Answer::kOk);
  EXPECT_TRUE(OpenPanelDialog(kPdfOutput));  // no drawing open
  EXPECT_FALSE(IsOpen());
  engine::EngineDocument& doc = NewDrawing("a.zrw");
  engine::EngineElement line;
  line.Define(0, 0, 1, 1);
  for (int i = 0; i < 5000; ++i) doc.AddElement(line, {});
  WriteOutputItem(doc, "CArea1$x$", 0, 0);
  EXPECT_FALSE(HasPrintArea());
  boxes.Expect("警告", kNoPdfDataMessage, ui::Answer::kOk);
  OpenPdfOutput();
  EXPECT_FALSE(IsOpen());
  WriteOutputItem(doc, "PArea,1,210,297,0,0", 0, 0);
  for (int i = 0; i < 5000; ++i) doc.AddElement(line, {});
  EXPECT_TRUE(HasPrintArea());
}

TEST_F(PdfOutputTest, PageSetupKeepsTheDialogAndPrintClosesIt) {
  engine::EngineDocument& doc = NewDrawing("a.zrw");
  WriteOutputItem(doc, "PArea,1,210,297,0,0", 0, 0);
  OpenPdfOutput();
  PDFOut_Form* form = forms.Loaded<PDFOut_Form>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), ui::WindowRef::EngineWindow());
  form->Command1.UserClick();
  EXPECT_EQ(front_end.page_setups, 1);
  EXPECT_TRUE(IsOpen());
  form->Command2.UserClick();
  EXPECT_FALSE(IsOpen());
  // The print command now asks for the range on the prompt bar.
  EXPECT_EQ(engine.RunningCommand() ? engine.RunningCommand()->Name() : "", "%Print");
  EXPECT_EQ(front_end.LastPrompt().rfind(engine::kPrintFirstCornerPrompt, 0), 0u);
  EXPECT_EQ(front_end.interactive_prints, 0);
}

}  // namespace
}  // namespace zelvart
