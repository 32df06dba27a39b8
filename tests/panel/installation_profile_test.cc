// The installation profile readers on sound, short, duplicated and foreign-encoded lines.
#include "panel/installation_profile.h"

#include "panel/panel_fixture.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

class ProfileTest : public PanelTest {};

TEST_F(ProfileTest, ReadersUseTheFirstLineOfTheLayout) {
  PutLines("mykey.dat", {"4"});
  PutLines("mylist.dat",
           {"", "4$A, B $f4-1,f4-2$部品名=発注番号,ﾒｯｷ=ﾒｯｷ/先$012", "4$Z$z$部品名=Y$1"});
  std::string name, templ;
  EXPECT_TRUE(ReadLayoutListEntry(name, templ, 0));
  EXPECT_TRUE(ReadLayoutListEntry(name, templ, 1));
  EXPECT_EQ(name, "B");
  EXPECT_EQ(templ, "f4-2");
  EXPECT_FALSE(ReadLayoutListEntry(name, templ, 2));
  EXPECT_EQ(GetLayoutLabel(4, "部品名"), "発注番号");
  EXPECT_EQ(GetLayoutLabel(4, "ﾒｯｷ"), "ﾒｯｷ/先");
  EXPECT_EQ(GetLayoutLabel(4, "板厚"), "");
  EXPECT_EQ(GetLayoutOutputKinds(4), "012");
  EXPECT_EQ(GetLayoutOutputKinds(5), "");
}

TEST_F(ProfileTest, ShortAndMalformedLinesReadAsEmptyFields) {
  struct Case {
    const char* line;
    bool entry0;
    const char* label;
    const char* kinds;
  };
  const Case cases[] = {
      {"0", false, "", ""},
      {"0$A$f0", true, "", ""},
      {"0$A$f0$部品名=X", true, "X", ""},
      {"0$A$$a=b$0x", false, "", ""},
      {"0$A$f0$$ 2 $extra", true, "", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PutLines("mylist.dat", {c.line});
    std::string name, templ;
    EXPECT_EQ(ReadLayoutListEntry(name, templ, 0), c.entry0);
    EXPECT_EQ(GetLayoutLabel(0, "部品名"), c.label);
    EXPECT_EQ(GetLayoutOutputKinds(0), c.kinds);
  }
}

TEST_F(ProfileTest, LayoutNumberFileAndUtf8Files) {
  PutLines("mykey.dat", {"3", "", "7"});
  EXPECT_EQ(ReadLayoutNumberFile(dir_.path()).number, 7);
  dir_.Put("mykey.dat", "\xEF\xBB\xBF 5 \r\n");
  EXPECT_EQ(ReadLayoutNumberFile(dir_.path()).number, 5);
  EXPECT_TRUE(ReadLayoutNumberFile(dir_.path()).error.empty());
  dir_.Put("mylist.dat", "5$書式$f5$部品名=品番$0\n");  // UTF-8, LF only
  EXPECT_EQ(GetLayoutLabel(5, "部品名"), "品番");
  EXPECT_THAT(OutputTargetItems("0x12"), ElementsAre("図面", "ｴｸｾﾙ", "図面とｴｸｾﾙ"));
}

}  // namespace
}  // namespace zelvart::testing
