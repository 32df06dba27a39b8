// DXF pairs and numbers: line ends, blanks, the malformed number forms real files carry.
#include "engine/io/dxf_tokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelvart::engine::io {
namespace {

// A comma stands for the decimal point only when it is the sole separator: "2,5" is 2.5, while
// "1,2,3" and "1.5,2" give nullopt. A blank inside the exponent is tolerated, so "1.0E 20" is
// 1e20. Results must be finite, which rules out "nan", "inf" and the overflowing "1e999".
TEST(DxfNumbers, TolerantFormsParseAndGarbageDoesNot) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  const std::vector<Case> cases = {
      {"12.5", 12.5},
      {"  -3.25  ", -3.25},
      {"+7", 7.0},
      {"1e3", 1000.0},
      {"2,5", 2.5},
      {"-0,125", -0.125},
      {"1.0E 20", 1.0e20},
      {"1.0E+ 2", 100.0},
      {"0.5\t", 0.5},
      {".5", 0.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.5,2", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"12abc", std::nullopt},
      {"Standard", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = ParseDxfDouble(c.text);
    // ASSERT ends the test on a mismatch, so the dereference of c.want below never meets an empty
    // optional.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.want) << '"' << c.text << '"';
    }
  }
  EXPECT_EQ(ParseDxfInt(" 70 "), 70);
  // A decimal form passes as an integer only when its value is whole; 1.5 is refused, not rounded.
  EXPECT_EQ(ParseDxfInt("1.0"), 1);
  EXPECT_EQ(ParseDxfInt("1.5"), std::nullopt);
  EXPECT_EQ(ParseDxfInt("x"), std::nullopt);
}

// Reads until Next returns false, which happens at the end of the text and on an error alike; only
// *error tells them apart, and pairs read before a failure are still returned.
std::vector<std::pair<int, std::string>> AllPairs(std::string_view text, std::string* error,
                                                  std::vector<std::int64_t>* lines = nullptr) {
  DxfTokenizer tok(text);
  std::vector<std::pair<int, std::string>> out;
  DxfPair p;
  while (tok.Next(p)) {
    out.emplace_back(p.code, std::string(p.value));
    if (lines) lines->push_back(p.line);
  }
  *error = std::string(tok.error());
  return out;
}

TEST(DxfTokenizer, LineEndsBlanksAndLineNumbers) {
  std::string error;
  std::vector<std::int64_t> lines;
  auto lf = AllPairs("  0\nLINE\n 10\n1.5\n", &error, &lines);
  // The byte order mark and the final empty line yield no pair.
  auto crlf = AllPairs("\xEF\xBB\xBF  0\r\nLINE\r\n10  \r\n1.5\r\n\r\n", &error);
  auto cr = AllPairs("0\rLINE\r10\r1.5", &error);
  std::vector<std::pair<int, std::string>> want = {{0, "LINE"}, {10, "1.5"}};
  EXPECT_EQ(lf, want);
  EXPECT_EQ(crlf, want);
  EXPECT_EQ(cr, want);
  // Lines count from 1 and name the pair's code line, not its value line.
  EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 3}));
  EXPECT_TRUE(error.empty());
  // A text value keeps its own blanks.
  auto text = AllPairs("1\n  two words  \n", &error);
  EXPECT_EQ(text[0].second, "  two words  ");
}

TEST(DxfTokenizer, BadCodeLineStopsWithTheLineAndResyncFindsTheNextEntity) {
  DxfTokenizer tok("0\nLINE\n10\n1\nxx\n2\n20\n3\n0\nCIRCLE\n");
  DxfPair p;
  ASSERT_TRUE(tok.Next(p));
  ASSERT_TRUE(tok.Next(p));
  EXPECT_FALSE(tok.Next(p));
  EXPECT_EQ(tok.error_line(), 5);
  EXPECT_FALSE(tok.error().empty());
  ASSERT_TRUE(tok.Resync());
  ASSERT_TRUE(tok.Next(p));
  EXPECT_EQ(p.code, 0);
  EXPECT_EQ(p.value, "CIRCLE");
  EXPECT_EQ(p.line, 9);
  // A code without its value line (a truncated file) is an error too.
  DxfTokenizer cut("0\nLINE\n10");
  ASSERT_TRUE(cut.Next(p));
  EXPECT_FALSE(cut.Next(p));
  // The error points at the code line left without a value.
  EXPECT_EQ(cut.error_line(), 3);
}

}  // namespace
}  // namespace zelvart::engine::io
