// The shipped program folder (install/) opens the panel without a single message and gives the
// defaults a new user expects.

#include "panel/panel_fixture.h"
#include "panel/tally_snapshot.h"

namespace zelvart::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Each test runs against the shipped folder: SetUp prepares the ordinary panel test first and then
// switches folders, and the test bodies open the panel only after that.
class ShippedInstallTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    UseShippedInstall();
  }
};

TEST_F(ShippedInstallTest, PanelOpensWithTheDefaults) {
  ComMenu_Form& panel = OpenPanel();
  EXPECT_TRUE(boxes().Log().empty());
  EXPECT_THAT(panel.Caption(), ::testing::EndsWith(" [0]"));
  EXPECT_THAT(panel.Combo7.Items(), ElementsAre("図面"));
  EXPECT_EQ(panel.EnterKeyOrder, "2$3$4");
  EXPECT_GE(panel.Frame7.Left(), 5000);  // no layout options for the parts list
  EXPECT_EQ(panel.Text2.Left(), 1260);
  EXPECT_THAT(panel.Combo8.Items(), ElementsAre("標準"));

  panel.ApplySettingsFileValues();
  EXPECT_TRUE(boxes().Log().empty());
  EXPECT_EQ(panel.Text1.Text(), "0.1");
  EXPECT_EQ(panel.Combo6.Text(), "上");
  EXPECT_TRUE(panel.Option3.Value());
  EXPECT_EQ(panel.Check17.Value(), 1);

  panel.Combo8_Click();
  const TallySettings s = SnapshotTallySettings(panel);
  EXPECT_THAT(s.Keywords(KeywordCategory::kMaterial), Contains("SN490B"));
  EXPECT_THAT(s.Keywords(KeywordCategory::kThickness), Contains("PL"));
  EXPECT_THAT(s.Keywords(KeywordCategory::kQuantity), Contains("枚"));
  EXPECT_EQ(s.outline_colour, 3);
  // Text1 without a positive number would give 0.1 as well, so this check counts only together
  // with the one on the text "0.1" above.
  EXPECT_EQ(s.joint_tolerance.value, 0.1);
}

TEST_F(ShippedInstallTest, EveryLayoutHasAScreenControlFileAndAListLine) {
  for (int layout = 0; layout <= 13; ++layout) {
    SCOPED_TRACE(layout);
    PutLines("mykey.dat", {std::to_string(layout)});
    // mykey.dat is rewritten before the session starts anew, so each of the 14 passes (0 to 13)
    // opens a panel for its own layout.
    NewSession();
    ComMenu_Form& panel = OpenPanel();
    EXPECT_TRUE(boxes().Log().empty());
    EXPECT_GT(panel.Combo7.ListCount(), 0);
    // Comparing two truth values makes this fail both ways: layout 4 must bring Frame7 left of
    // 5000, layout 6 must keep it at 5000 or beyond.
    EXPECT_EQ(panel.Frame7.Left() < 5000, layout == 4 || layout == 5 || layout == 10);
  }
}

}  // namespace
}  // namespace zelvart::testing
