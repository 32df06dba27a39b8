// Tests of the settings snapshot the sheet generators read from the panel.
#include "panel/sheet_settings.h"

#include <gtest/gtest.h>

#include "panel/com_menu_form.h"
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

}  // namespace
}  // namespace zelvart
