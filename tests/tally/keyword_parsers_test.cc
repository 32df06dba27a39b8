// Keyword text parsers: thickness, count, material, count detection, part-name stripping,
// labelled names and date splitting, as tables of texts.
#include "tally/keyword_parsers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart {
namespace {

struct ThicknessCase {
  std::string text;
  KeywordList keywords;
  double value;
  std::string keyword;
};

TEST(ParseThicknessTest, ReadsTheNumberBesideTheFirstListedKeyword) {
  const std::vector<ThicknessCase> cases = {
      {"PL12", {"PL"}, 12, "PL"},
      {"12PL", {"PL"}, 12, "PL"},      // read backward
      {"ＰＬ１２", {"PL"}, 12, "PL"},  // full-width text, half-width keyword
      {"  PL12.5  ", {"PL"}, 12.5, "PL"},
      {"t=12", {"t="}, 12, "t="},
      {"12t", {"t"}, 12, "t"},
      {"PL9 t=12", {"t=", "PL"}, 12, "t="},  // list order, not text order
      {"PL-12", {"PL"}, 0, "PL"},            // no number next to it
      {"PL-12 t=9", {"PL", "t="}, 9, "t="},  // goes on with the next keyword
      {"PL1.2.3", {"PL", "t"}, 0, "PL"},     // not a number: stops at once
      {"PL.", {"PL"}, 0, "PL"},
      {"PL.5", {"PL"}, 0.5, "PL"},
      {"pl12", {"PL"}, 0, ""},             // case-sensitive
      {"ＰＬ１２", {"ＰＬ"}, 12, "ＰＬ"},  // full-width keyword is found, kept as listed
      {"SS400", {}, 0, ""},
  };
  for (const ThicknessCase& c : cases) {
    std::string keyword = "stale";
    EXPECT_DOUBLE_EQ(ParseThickness(c.text, c.keywords, keyword), c.value) << c.text;
    EXPECT_EQ(keyword, c.keyword) << c.text;
  }
}

struct QuantityCase {
  std::string text;
  KeywordList keywords;
  std::int32_t value;
  std::string tail;
};

TEST(ParseQuantityTest, RoundsHalfToEvenAndKeepsTheTail) {
  const std::vector<QuantityCase> cases = {
      {"2枚", {"枚"}, 2, "枚"},
      {"×2", {"×"}, 2, "×2"},
      {"A　3枚", {"枚"}, 3, "枚"},  // full-width blank inside
      {"2.5枚", {"枚"}, 2, "枚"},
      {"3.5枚", {"枚"}, 4, "枚"},
      {"２枚 (予備)", {"枚"}, 2, "枚 (予備)"},
      {"枚", {"枚", "×"}, 0, "枚"},        // keyword without number
      {"40000枚", {"枚"}, 40000, "枚"},    // beyond 16 bits
      {"99999999999枚", {"枚"}, 0, "枚"},  // beyond 32 bits: no number
      {"1.2.3枚", {"枚"}, 0, "枚"},
  };
  for (const QuantityCase& c : cases) {
    std::string tail = "stale";
    EXPECT_EQ(ParseQuantity(c.text, c.keywords, tail), c.value) << c.text;
    EXPECT_EQ(tail, c.tail) << c.text;
  }
}

TEST(ParseMaterialTest, LastListedKeywordDecidesAndTextKeepsItsWidths) {
  const struct {
    std::string text;
    KeywordList keywords;
    std::string material;
  } cases[] = {
      {"SS400", {"SS"}, "SS400"},
      {"SN490B SS400", {"SS", "SN"}, "SN490B"},  // later keyword wins
      {"SS400　PL12", {"SS"}, "SS400"},          // cut at the full-width blank
      {"ＳＳ４００", {"SS"}, "ＳＳ４００"},      // own widths kept
      {"材質:SM490A 他", {"SM"}, "SM490A"},
      {"ss400", {"SS"}, ""},
      {"ｶﾞｾｯﾄ SS400", {"SS"}, "SS400"},  // voiced half-width katakana before it
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMaterial(c.text, c.keywords), c.material) << c.text;
}

TEST(NumberNextToKeywordTest, PrefersTheNumberBeforeTheKeyword) {
  const struct {
    std::string text;
    std::string keyword;
    std::int32_t value;
  } cases[] = {
      {"2枚", "枚", 2},  {"枚2", "枚", 2},      {"3枚4", "枚", 3},        {"  12枚  ", "枚", 12},
      {"２枚", "枚", 2}, {"枚", "枚", 0},       {"A-1", "枚", 0},         {"×2", "×", 2},
      {"x2", "×", 0},    {"ﾌﾟﾚｰﾄ2枚", "枚", 2}, {"40000枚", "枚", 40000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberNextToKeyword(c.text, c.keyword), c.value) << c.text;
  }
}

TEST(StripPartNameTest, CutsBeforeTheFirstCountOrThicknessToken) {
  const KeywordList counts = {"枚"};
  const struct {
    std::string text;
    KeywordList thickness;
    std::string name;
  } cases[] = {
      {"A-1 2枚 PL12", {"PL"}, "A-1"},    {"A-1 PL12 2枚", {"PL"}, "A-1"}, {"A-1", {"PL"}, "A-1"},
      {"Ａ－１ PL4.5", {"PL"}, "A-1"},     // cut: returned in half-width form
      {"Ａ－１", {"PL"}, "Ａ－１"},        // no cut: unchanged, own form
      {"A-1 PL12", {"ＰＬ"}, "A-1 PL12"},  // full-width keyword never strips
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripPartName(c.text, counts, c.thickness), c.name) << c.text;
  }
}

TEST(GetPlateItemValueTest, CutsTheLabelledNameBeforeTheEarliestMemberKeyword) {
  const KeywordList members = {"ﾌﾗﾝｼﾞ", "ｳｪﾌﾞ"};
  EXPECT_EQ(GetPlateItemValue("G1-1 ﾌﾗﾝｼﾞ", "G", "部材名", members), "G1-1");
  EXPECT_EQ(GetPlateItemValue("X G1-1 ｳｪﾌﾞ ﾌﾗﾝｼﾞ", "G", "部材名", members), "G1-1");
  EXPECT_EQ(GetPlateItemValue("Ｇ１－１ フランジ", "G", "部材名", members), "Ｇ１－１");
  EXPECT_EQ(GetPlateItemValue("G1-1", "G", "部材名", members), "");
  EXPECT_EQ(GetPlateItemValue("B1 ﾌﾗﾝｼﾞ", "G", "部材名", members), "");
  EXPECT_EQ(GetPlateItemValue("G1-1 ﾌﾗﾝｼﾞ", "G", "材質", members), "");
}

TEST(SplitThreeNumbersTest, FindsThreeDigitRuns) {
  const struct {
    std::string text;
    int result;
    std::string a, b, c;
  } cases[] = {
      {"2023/05/12", 1, "2023", "05", "12"},
      {"2023/05", 0, "2023", "05", ""},
      {"R5.5.12", 1, "5", "5", "12"},
      {"２０２３年５月１２日", 1, "2023", "5", "12"},
      {"12", 0, "12", "", ""},
      {"", 0, "", "", ""},
      {"abc", 0, "", "", ""},
  };
  for (const auto& c : cases) {
    std::string a = "x", b = "x", d = "x";
    EXPECT_EQ(SplitThreeNumbers(c.text, a, b, d), c.result) << c.text;
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(d, c.c) << c.text;
  }
}

}  // namespace
}  // namespace zelvart
