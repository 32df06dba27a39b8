// The installation profile readers on sound, short, duplicated and foreign-encoded lines.
#include "panel/installation_profile.h"

#include <filesystem>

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

// The layout's line must be there and name output kinds the panel knows; otherwise the fault
// names the file and the layout number (and a long value is cut).
TEST_F(ProfileTest, ALayoutLineThatCannotServeIsNamed) {
  const std::string file = dir_.File("mylist.dat");
  const std::string huge(100000, '9');
  struct Case {
    std::vector<std::string> lines;
    std::string says;  // "" = sound
  } cases[] = {
      {{"0$$$$0"}, ""},
      {{"0$A$f0$$ 012 "}, ""},
      {{}, "ﾚｲｱｳﾄ一覧ﾌｧｲﾙにﾚｲｱｳﾄ番号 0 の行がありません!!\r" + file},
      {{"4$A$f4$$0"}, "ﾚｲｱｳﾄ一覧ﾌｧｲﾙにﾚｲｱｳﾄ番号 0 の行がありません!!"},
      {{"0"}, "ﾚｲｱｳﾄ一覧ﾌｧｲﾙのﾚｲｱｳﾄ番号 0 の出力種別が不正です!!\r" + file + "\r"},
      {{"0$A$f0$$3"}, "の出力種別が不正です!!\r" + file + "\r3"},
      {{"0$A$f0$$" + huge}, "\r" + std::string(80, '9') + "…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "(empty)" : c.lines[0].substr(0, 20));
    PutLines("mylist.dat", c.lines);
    const std::string fault = CheckLayoutLine(dir_.path(), 0);
    if (c.says.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.says), std::string::npos) << fault.substr(0, 300);
      EXPECT_LT(fault.size(), 1000u);
    }
  }
  std::filesystem::remove(file);
  EXPECT_EQ(CheckLayoutLine(dir_.path(), 0), "ﾚｲｱｳﾄ一覧ﾌｧｲﾙがありません!!\r" + file);
}

// A layout number outside 0..13, or not a whole number, is named with its file and falls back to
// 0, as a line that is not a number does (a huge line is cut in the message, bytes that are no
// text are not shown).
TEST_F(ProfileTest, LayoutNumbersOutsideTheRangeAreNamed) {
  const std::string file = dir_.File("mykey.dat");
  struct Case {
    std::string line;
    std::int32_t number;
    std::string says;
  } cases[] = {
      {"13", 13, ""},
      {"0", 0, ""},
      {"14", 0, "ﾚｲｱｳﾄ番号 14 は範囲外です (0～13)!!\r" + file},
      {"-1", 0, "ﾚｲｱｳﾄ番号 -1 は範囲外です"},
      {"2147483647", 0, "ﾚｲｱｳﾄ番号 2147483647 は範囲外です"},
      {std::string(1 << 20, 'x'), 0, "ﾚｲｱｳﾄ番号が数値ではありません!!\r" + file + "\rxxx"},
      {"2.0", 2, ""},
      {"0.5", 0, "ﾚｲｱｳﾄ番号 0.5 は範囲外です (0～13)!!\r" + file},
      {"99999999999", 0, "ﾚｲｱｳﾄ番号 99999999999 は範囲外です"},
      {"1e999", 0, "ﾚｲｱｳﾄ番号 1e999 は範囲外です"},
      {std::string("PK\x03\x04\xFF", 5), 0,
       "ﾚｲｱｳﾄ番号が数値ではありません!!\r" + file + "\r" + kNoTextShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 20));
    PutLines("mykey.dat", {c.line});
    const LayoutNumberRead read = ReadLayoutNumberFile(dir_.path());
    EXPECT_EQ(read.number, c.number);
    if (c.says.empty()) {
      EXPECT_EQ(read.error, "");
    } else {
      EXPECT_EQ(read.error.rfind(c.says, 0), 0u) << read.error.substr(0, 300);
      EXPECT_LT(read.error.size(), 1000u);
    }
  }
}

}  // namespace
}  // namespace zelvart::testing
