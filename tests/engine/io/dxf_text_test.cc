// DXF strings: code pages, escapes, MTEXT formatting removal and the CP932 writer form.
#include "engine/io/dxf_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace zelvart::engine::io {
namespace {

TEST(DxfText, CodepageFollowsHeaderAndVersion) {
  EXPECT_EQ(CodepageFor("ANSI_932", "AC1015"), DxfCodepage::kCp932);
  EXPECT_EQ(CodepageFor("ANSI_932", "AC1021"), DxfCodepage::kUtf8);  // R2007+: UTF-8
  EXPECT_EQ(CodepageFor("ANSI_1252", "AC1032"), DxfCodepage::kUtf8);
  EXPECT_EQ(CodepageFor("ANSI_1252", "AC1009"), DxfCodepage::kAnsi1252);
  EXPECT_EQ(CodepageFor("ansi_1250", "AC1015"), DxfCodepage::kAnsi1250);
  EXPECT_EQ(CodepageFor("ANSI_874", "AC1015"), DxfCodepage::kAnsi874);
  EXPECT_EQ(CodepageFor("ANSI_936", "AC1015"), DxfCodepage::kGuess);  // a page not carried
  EXPECT_EQ(CodepageFor("ANSI_12520", "AC1015"), DxfCodepage::kGuess);
  EXPECT_EQ(CodepageFor("", ""), DxfCodepage::kGuess);
}

TEST(DxfText, BytesDecodeByCodepageOrByGuess) {
  const std::string japanese = "板厚 PL-12 ｶﾞｾｯﾄ";
  const std::string cp932 = platform::EncodeCp932(japanese).bytes;
  EXPECT_EQ(DecodeDxfBytes(cp932, DxfCodepage::kCp932), japanese);
  // No $DWGCODEPAGE: CP932 bytes are recognised, UTF-8 stays UTF-8.
  EXPECT_EQ(DecodeDxfBytes(cp932, DxfCodepage::kGuess), japanese);
  EXPECT_EQ(DecodeDxfBytes(japanese, DxfCodepage::kGuess), japanese);
  // Neither UTF-8 nor CP932: Latin-1.
  EXPECT_EQ(DecodeDxfBytes("caf\xE9", DxfCodepage::kGuess), "caf\xC3\xA9");
  EXPECT_EQ(DecodeDxfBytes("plain", DxfCodepage::kCp932), "plain");
}

TEST(DxfText, EscapesAndControlCodes) {
  struct Case {
    const char* raw;
    const char* want;
  };
  const Case cases[] = {
      {"%%c22",
       "\xCF\x86"
       "22"},
      {"45%%d", "45\xC2\xB0"},
      {"%%p0.5",
       "\xC2\xB1"
       "0.5"},
      {"100%%%", "100%"},
      {"%%uunder%%u", "under"},
      {"%%065", "A"},
      {"\\U+677F\\U+539A", "板厚"},
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},
      {"\\U+12", "\\U+12"},  // not an escape: kept
      {"50%", "50%"},
      {"a\\b", "a\\b"},
  };
  for (const Case& c : cases) EXPECT_EQ(DxfPlainText(c.raw), c.want) << c.raw;
  // \M+1XXXX carries a CP932 double-byte code.
  EXPECT_EQ(DxfPlainText("\\M+194C2"), "板");
}

TEST(DxfText, MtextFormattingIsRemovedOneTextPerParagraph) {
  struct Case {
    const char* raw;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"plain", {"plain"}},
      {"line1\\Pline2", {"line1", "line2"}},
      {"{\\fArial|b1|i0;Bold} and {\\H2.5x;big}", {"Bold and big"}},
      {"\\A1;\\C1;red\\~text", {"red text"}},
      {"\\LUnder\\l \\OOver\\o", {"Under Over"}},
      {"1\\S1^2;\"", {"11/2\""}},
      {"a\\\\b\\{c\\}", {"a\\b{c}"}},
      {"x^Jy^Iz", {"x", "y z"}},
      {"\\pxqc;centred\\P\\P", {"centred", "", ""}},
      {"%%c12\\U+677F",
       {"\xCF\x86"
        "12板"}},
      {"\\H", {""}},  // a code cut off at the end of the text
  };
  for (const Case& c : cases) EXPECT_EQ(MtextParagraphs(c.raw), c.want) << c.raw;
}

TEST(DxfText, WriterFormIsCp932WithEscapesForTheRest) {
  EXPECT_EQ(EncodeDxfCp932("abc"), "abc");
  EXPECT_EQ(EncodeDxfCp932("板"), platform::EncodeCp932("板").bytes);
  EXPECT_EQ(EncodeDxfCp932("\xE2\x82\xAC"), "\\U+20AC");  // euro sign: not in the table
  EXPECT_EQ(EncodeDxfCp932("a\nb"), "a b");
  // Everything written reads back.
  const std::string mixed = "部品 ①\xE2\x82\xAC x";
  EXPECT_EQ(DxfPlainText(DecodeDxfBytes(EncodeDxfCp932(mixed), DxfCodepage::kCp932)), mixed);
}

}  // namespace
}  // namespace zelvart::engine::io
