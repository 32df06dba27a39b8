// Plate texts: the keyword classes of a text, the first text of each list inside a plate, width
// forms, and the layout-specific part-name rules.
#include "tally/plate_texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "tally/keyword_parsers.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

TEST_F(TallyTest, PlateTakesTheFirstTextOfEachList) {
  StandardPlate(builder);
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  const PlateRecord& p = Record(0);
  EXPECT_EQ(p.Material, "SS400");
  EXPECT_EQ(p.Thickness, 12);
  EXPECT_EQ(p.ThicknessLabel, "PL12");
  EXPECT_EQ(p.ThicknessText, "PL12");
  EXPECT_EQ(p.Quantity, 2);
  EXPECT_EQ(p.QuantityLabel, "2枚");
  EXPECT_EQ(p.PartName, "G1");
  const engine::EngineElement material = *doc.GetElement(builder.ids()[9]);
  EXPECT_EQ(p.MaterialTextX0, material.Vertex(0).X());
  EXPECT_EQ(p.MaterialTextY2, material.Vertex(2).Y());
  const engine::EngineElement quantity = *doc.GetElement(builder.ids()[11]);
  EXPECT_EQ(p.QuantityTextX2, quantity.Vertex(2).X());
  EXPECT_EQ(Record(1).Material, "");  // the hole gets no texts
}

TEST_F(TallyTest, FullWidthTextsAndTextOrder) {
  builder.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  builder.Text({20, 80}, "SN490");  // other colour: after the outline-colour text below
  builder.Text({20, 70}, "ＳＭ４００　ＰＬ１６", kOutline);
  builder.Text({20, 60}, "枚×３");  // "枚" has no number next to it; "×" has
  builder.Text({20, 50}, "  Ｇ１２ ");
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  const PlateRecord& p = Record(0);
  EXPECT_EQ(p.Material, "SM400");  // half width; the outline-colour text comes first
  EXPECT_EQ(p.Thickness, 16);      // the same text serves as material and thickness
  EXPECT_EQ(p.ThicknessLabel, "PL16");
  EXPECT_EQ(p.ThicknessText, "ＳＭ４００　ＰＬ１６");
  EXPECT_EQ(p.Quantity, 3);
  EXPECT_EQ(p.QuantityLabel, "3×3");
  EXPECT_EQ(p.PartName, "Ｇ１２");
}

TEST(ClassifyPlateTextTest, KeywordRulesAndTheBracketRule) {
  TallySettings s = TestSettings();
  auto classes = [&s](std::string_view t) {
    const TextClasses c = ClassifyPlateText(t, s);
    return std::string(c.material ? "M" : "") + (c.thickness ? "T" : "") + (c.quantity ? "Q" : "") +
           (c.part_name ? "N" : "");
  };
  EXPECT_EQ(classes("SS400"), "M");
  EXPECT_EQ(classes("ＰＬ９"), "T");
  EXPECT_EQ(classes("枚数"), "");  // a quantity keyword without a number
  EXPECT_EQ(classes("２枚"), "Q");
  EXPECT_EQ(classes("G1 SS400 PL12 2枚"), "MTQN");
  EXPECT_EQ(classes("ss400"), "");  // case-sensitive
  s.layout_number = 10;
  s.bracket_rule_on = true;
  s.bracket_pair = "【】";
  s.bracket_double_byte = true;
  EXPECT_EQ(classes("【部品】"), "N");
  EXPECT_EQ(classes("【xy】"), "");   // single-byte inside: keyword rule, no keyword
  EXPECT_EQ(classes("【xB】"), "N");  // ... which finds "B"
  EXPECT_EQ(classes("【】"), "");     // the brackets alone never pass
  s.bracket_any = true;
  EXPECT_EQ(classes("【xy】"), "N");
  s.layout_number = 0;
  EXPECT_EQ(classes("【部品】"), "");
}

// The keyword rules written out on UTF-8 strings: the classes must match them on texts with
// blanks, tabs, invalid bytes, katakana with marks and zeros around the keywords.
TEST(ClassifyPlateTextTest, MatchesTheRulesOnFullWidthStrings) {
  const TallySettings s = TestSettings();
  auto holds = [&s](const std::string& wide, KeywordCategory c) {
    for (const std::string& k : s.Keywords(c)) {
      if (!k.empty() && wide.find(platform::ToFullWidth(k)) != std::string::npos) return true;
    }
    return false;
  };
  const std::vector<std::string> texts = {
      " \tSS400\t ",
      "\t　G1\t",
      "\tｔ=9 ",
      "0枚",
      "00枚3",
      "枚0",
      "枚05",
      "２０枚",
      "x枚",
      "ｶﾞ1枚",
      "1ｶﾞ枚",
      "枚\xFF"
      "2",
      "12×",
      "×0×3",
      "3 枚",
      "０枚１",
      "\xE3"
      "枚2",
      " 2枚 ",
      "PL",
      "枚 ９",
      "B ｔ",
  };
  for (const std::string& t : texts) {
    const std::string u = platform::Trim(t);
    const std::string wide_u = platform::ToFullWidth(u);
    const std::string wide = platform::Trim(platform::ToFullWidth(t));
    bool quantity = false;
    for (const std::string& k : s.Keywords(KeywordCategory::kQuantity)) {
      if (wide_u.find(platform::ToFullWidth(k)) != std::string::npos &&
          NumberNextToKeyword(u, k) > 0) {
        quantity = true;
        break;
      }
    }
    const TextClasses c = ClassifyPlateText(t, s);
    EXPECT_EQ(c.material, holds(wide, KeywordCategory::kMaterial)) << t;
    EXPECT_EQ(c.thickness, holds(wide, KeywordCategory::kThickness)) << t;
    EXPECT_EQ(c.quantity, quantity) << t;
    EXPECT_EQ(c.part_name, holds(wide, KeywordCategory::kPartName)) << t;
  }
}

TEST_F(TallyTest, LayoutEightStripsAndLayoutTenRenamesAtTheEnd) {
  builder.Polygon({{0, 0}, {200, 0}, {200, 100}, {0, 100}}, kOutline);
  builder.Text({20, 50}, "G1-1 2枚 PL12");
  settings.layout_number = 8;
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(0).PartName, "G1-1");
  EXPECT_EQ(Record(0).Quantity, 2);

  builder.Polygon({{300, 0}, {500, 0}, {500, 100}, {300, 100}}, kOutline);
  builder.Text({320, 50}, "G7-2 ﾌﾗﾝｼﾞ");
  settings.layout_number = 10;
  settings.Keywords(KeywordCategory::kMemberLabel) = {"ﾌﾗﾝｼﾞ"};
  ASSERT_EQ(Run(), TallyOutcome::kCompleted);
  EXPECT_EQ(Record(0).PartName, "G1-1 2枚 PL12");  // no member keyword: kept
  EXPECT_EQ(Record(1).PartName, "G7-2");
}

}  // namespace
}  // namespace zelvart::tally_testing
