// Tests of SplitToArray and the display-width tests.
#include "host/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart {
namespace {

// Runs tables of texts through the splitter and the width functions. Empty pieces are kept except
// one after a final delimiter, so "a,," gives "a" and a single empty piece. An empty delimiter
// leaves a non-empty text whole.
TEST(SplitToArrayTest, PieceRules) {
  struct Case {
    std::string text, delimiter;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"", ",", {}},
      {"a", ",", {"a"}},
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"a,,", ",", {"a", ""}},
      {",", ",", {""}},
      {"ｱ^ｲ^", "^", {"ｱ", "ｲ"}},
      {"t1$#t2", "$#", {"t1", "t2"}},
      {"a,b", "", {"a,b"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitToArray(c.text, c.delimiter), c.pieces) << "\"" << c.text << "\"";
  }
}

// The kind is 0 without double-width characters, 1 with nothing else and 2 for a mix. In "ｶﾞ板" the
// two half-width characters count 1 each and the kanji 2, giving 4.
TEST(DisplayWidthTest, DoubleByteCharactersCountTwo) {
  struct Case {
    std::string text;
    int width, kind;
  };
  const std::vector<Case> cases = {
      {"", 0, 0},    {"ab", 2, 0},   {"ＡＢ", 4, 1}, {"ｱｲ", 2, 0},
      {"aＡ", 3, 2}, {"ｶﾞ板", 4, 2}, {"鋼板", 4, 1}, {"PL-9", 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
    EXPECT_EQ(ClassifyCharWidth(c.text), c.kind) << c.text;
  }
}

}  // namespace
}  // namespace zelvart
