// Tests of the settings snapshot the sheet generators read from the panel.
#include "panel/sheet_settings.h"

#include <gtest/gtest.h>

#include "panel/com_menu_form.h"
#include "panel/header_fields.h"
#include "panel/panel_fixture.h"

namespace zelvart {
namespace {

class SheetSettingsTest : public testing::PanelTest {};

// Colour boxes read as numbers; a box holding no colour number reads 0, never a stray colour.
TEST_F(SheetSettingsTest, ColourBoxesReadAsNumbers) {
  ComMenu_Form panel(app());
  const struct {
    const char* text;
    int colour;
  } cases[] = {{"5", 5}, {"abc", 0}, {"", 0}, {"300", 0}, {"-1", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    panel.Text50.SetText(c.text);
    panel.Text22.SetText(c.text);
    panel.Text55.SetText(c.text);
    const SheetSettings s = SnapshotSheetSettings(panel);
    EXPECT_EQ(s.note_colour, c.colour);
    EXPECT_EQ(s.shot_colour, c.colour);
    EXPECT_EQ(s.scribe_colour, c.colour);
  }
}

// The keyword editor's hole-diameter rule is part of the settings a run takes (the sheet reads no
// setting of its own afterwards): its list while the rule is on, nothing while it is off.
TEST_F(SheetSettingsTest, TheHoleDiameterRuleIsTakenWithTheSettings) {
  ComMenu_Form panel(app());
  ASSERT_TRUE(WriteIniValue("InputData", "KeyWord_Form_Text21", "18,,22"));
  ASSERT_TRUE(WriteIniValue("InputData", "KeyWord_Form_Check2", "1"));
  const SheetSettings on = SnapshotSheetSettings(panel);
  EXPECT_EQ(on.hole_diameters, (std::vector<std::string>{"18", "", "22"}));
  ASSERT_TRUE(WriteIniValue("InputData", "KeyWord_Form_Check2", "0"));
  EXPECT_TRUE(SnapshotSheetSettings(panel).hole_diameters.empty());
}

// A run's sheet reads the header fields again when it is drawn: every box of the header table
// but 工事名, the date and the running number. What the run's checks and preview used stays as
// taken, 頭記号 and 発注書番号 too on layouts 5 and 7, whose rows they cut out of the part names.
TEST_F(SheetSettingsTest, HeaderFieldsAreReadAgainWhenTheSheetIsDrawn) {
  ComMenu_Form panel(app());
  const auto fill = [&panel](const std::string& value) {
    for (const HeaderField& f : HeaderFields()) panel.FindAs<ui::TextBox>(f.box)->SetText(value);
    for (ui::TextBox* box : {&panel.Text10, &panel.Text30, &panel.Text9, &panel.Text41}) {
      box->SetText(value);
    }
  };
  for (const int layout : {4, 5, 7}) {
    SCOPED_TRACE(layout);
    fill("1");
    SheetSettings s = SnapshotSheetSettings(panel);
    s.layout_number = layout;
    fill("2");
    ReadSheetHeaderFields(panel, s);
    for (const std::string* typed :
         {&s.project_name, &s.author, &s.supplier, &s.job_number, &s.detail_number, &s.list_number,
          &s.running_number, &s.sheet_date, &s.remarks, &s.company_name, &s.job_number2}) {
      EXPECT_EQ(*typed, "2");
    }
    for (const std::string* taken : {&s.workbook_name, &s.plate_export_folder}) {
      EXPECT_EQ(*taken, "1");
    }
    const std::string delimiters = layout == 4 ? "2" : "1";
    EXPECT_EQ(s.head_symbol, delimiters);
    EXPECT_EQ(s.order_sheet_number, delimiters);
    // 工事名 emptied since keeps the name 集計実行 checked.
    panel.Text2.SetText("  ");
    ReadSheetHeaderFields(panel, s);
    EXPECT_EQ(s.project_name, "2");
  }
}

}  // namespace
}  // namespace zelvart
