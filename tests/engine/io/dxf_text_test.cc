// DXF strings: code pages, escapes, MTEXT formatting removal and the CP932 writer form.
#include "engine/io/dxf_text.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace zelvart::engine::io {
namespace {

// The one decision per file: the header's page and version, weighed against the file's bytes.
TEST(DxfText, CodepageFollowsHeaderVersionAndBytes) {
  using Against = DxfTextReading::Against;
  const std::string cp932 = platform::EncodeCp932("ｸﾞﾗｳﾄ孔 φ60 2枚").bytes;
  const std::string utf8 = "板厚12";
  struct Case {
    const char* page;
    const char* version;
    std::string bytes;
    DxfCodepage codepage;
    Against against;
  };
  const Case cases[] = {
      {"ANSI_932", "AC1015", "", DxfCodepage::kCp932, Against::kNone},
      {"dbcs_932", "AC1015", cp932, DxfCodepage::kCp932, Against::kNone},
      {"ANSI_932", "AC1021", cp932, DxfCodepage::kUtf8, Against::kNone},  // R2007+: UTF-8
      {"ANSI_1252", "AC1032", "", DxfCodepage::kUtf8, Against::kNone},
      {"ANSI_1252", "AC1009", "45\xB0 \xB1", DxfCodepage::kAnsi1252, Against::kNone},
      {"ansi_1250", "AC1015", "", DxfCodepage::kAnsi1250, Against::kNone},
      {"ANSI_874", "AC1015", "", DxfCodepage::kAnsi874, Against::kNone},
      {"ANSI_936", "AC1015", "\xB8\xD6\xB0\xE5", DxfCodepage::kAnsi936, Against::kNone},
      {"ANSI_949", "AC1015", "", DxfCodepage::kAnsi949, Against::kNone},
      {"ANSI_950", "AC1015", "", DxfCodepage::kAnsi950, Against::kNone},
      // UTF-8 bytes win over any older version's page, CP932 Japanese over a single-byte one.
      {"ANSI_932", "AC1015", utf8, DxfCodepage::kUtf8, Against::kUtf8},
      {"", "AC1015", utf8, DxfCodepage::kUtf8, Against::kNone},
      {"ANSI_1252", "AC1015", cp932, DxfCodepage::kCp932, Against::kCp932},
      {"ANSI_1251", "AC1015", cp932, DxfCodepage::kCp932, Against::kCp932},
      {"ANSI_936", "AC1015", cp932, DxfCodepage::kAnsi936, Against::kNone},
      // A page nothing here decodes is said only when there is something to decode.
      {"ANSI_12520", "AC1015", "caf\xE9", DxfCodepage::kLegacy, Against::kUnreadable},
      {"DOS437", "AC1009", cp932, DxfCodepage::kLegacy, Against::kUnreadable},
      {"ANSI_12520", "AC1015", "ascii", DxfCodepage::kLegacy, Against::kNone},
      {"", "", cp932, DxfCodepage::kLegacy, Against::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.version + " " + c.bytes);
    const DxfTextReading reading = CodepageFor(c.page, c.version, c.bytes);
    EXPECT_EQ(reading.codepage, c.codepage);
    EXPECT_EQ(reading.against, c.against);
  }
}

TEST(DxfText, BytesDecodeByCodepageOrByGuess) {
  const std::string japanese = "板厚 PL-12 ｶﾞｾｯﾄ";
  const std::string cp932 = platform::EncodeCp932(japanese).bytes;
  EXPECT_EQ(DecodeDxfBytes(cp932, DxfCodepage::kCp932), japanese);
  // No $DWGCODEPAGE: CP932 bytes are recognised, UTF-8 stays UTF-8.
  EXPECT_EQ(DecodeDxfBytes(cp932, DxfCodepage::kGuess), japanese);
  EXPECT_EQ(DecodeDxfBytes(japanese, DxfCodepage::kGuess), japanese);
  EXPECT_EQ(DecodeDxfBytes("plain", DxfCodepage::kCp932), "plain");
}

// The double-byte pages of Chinese and Korean through the C library, and what no page reads:
// bytes that are no character become U+FFFD and count, a last guess at Latin-1 counts apart.
TEST(DxfText, DoubleBytePagesDecodeAndWhatIsNotReadCounts) {
  struct Case {
    std::string raw;
    DxfCodepage codepage;
    std::string text;
    std::int64_t invalid, latin1;
  };
  const Case cases[] = {
      {"\xB8\xD6\xB0\xE5 2", DxfCodepage::kAnsi936, "钢板 2", 0, 0},
      {"\xB0\xAD\xC6\xC7", DxfCodepage::kAnsi949, "강판", 0, 0},
      {"\xBF\xFB\xAA\x4F", DxfCodepage::kAnsi950, "鋼板", 0, 0},
      // A lead byte without its trail takes nothing after it.
      {"\xB8 A\xB8", DxfCodepage::kAnsi936, "\xEF\xBF\xBD A\xEF\xBF\xBD", 2, 0},
      {"\xFF\xA4"
       "1",
       DxfCodepage::kAnsi950,
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "1",
       2, 0},
      {"2\x81", DxfCodepage::kAnsi1252, "2\xEF\xBF\xBD", 1, 0},
      {"2\x96\x87", DxfCodepage::kAnsi1252, "2–‡", 0, 0},
      {"\x82\xA0\x82", DxfCodepage::kCp932, "あ\xEF\xBF\xBD", 1, 0},
      {"caf\xE9", DxfCodepage::kLegacy, "café", 0, 1},
      {"caf\xE9", DxfCodepage::kGuess, "café", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    DxfUnreadCharacters unread;
    EXPECT_EQ(DecodeDxfBytes(c.raw, c.codepage, &unread), c.text);
    EXPECT_EQ(unread.invalid, c.invalid);
    EXPECT_EQ(unread.latin1, c.latin1);
  }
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

// A value code ends with its number whether its ";" follows or not; a font or paragraph code
// runs to its ";" and, cut off before it, is counted (what it ran over is lost); a stack without
// its ";" keeps its characters up to its group's end or the next code.
TEST(DxfText, MtextCodesEndWhereTheirValueEnds) {
  struct Case {
    const char* raw;
    std::vector<std::string> want;
    std::int64_t unterminated;
  };
  const std::vector<Case> cases = {
      {"{\\C1invidunt ut} labore; et\\Pdolore; magna",
       {"invidunt ut labore; et", "dolore; magna"},
       0},
      {"\\c16711680;rgb \\c255 aci", {"rgb  aci"}, 0},
      {"\\H2.5x;big \\H.5xsmall \\H3tall \\h1.25;low", {"big small tall low"}, 0},
      {"\\W0.8;narrow \\W1.2xwide \\T1.5track \\T2x;ed", {"narrow wide track ed"}, 0},
      {"\\Q15;slant \\Q-7.5back \\A1;mid \\A2top", {"slant back mid top"}, 0},
      {"\\H12.5.5", {".5"}, 0},  // one decimal point
      {"\\Hx", {"x"}, 0},        // a code without its number
      {"{\\fMS Gothic|b0|i0;Bold} {\\FTXT.shx;shx}", {"Bold shx"}, 0},
      {"{\\fArial lost}kept", {"kept"}, 1},
      {"\\pxqc\\Pnext\\fcut", {"", "next"}, 2},
      {"\\S1\\;2#3;x", {"1;2/3x"}, 0},
      {"{\\S1/2}x \\S3#4 in\\Pnext", {"1/2x 3/4 in", "next"}, 0},
      {"2\\S1/2\\Pnext", {"2 1/2", "next"}, 0},
  };
  for (const Case& c : cases) {
    std::int64_t unterminated = 0;
    EXPECT_EQ(MtextParagraphs(c.raw, &unterminated), c.want) << c.raw;
    EXPECT_EQ(unterminated, c.unterminated) << c.raw;
  }
}

// A stack reads as the number it shows: a fraction as upper/lower, a stack without a bar as its
// two parts apart, never run into a digit before or after it, whatever codes and braces lie
// between.
TEST(DxfText, StackedTextReadsAsTheNumberDrawn) {
  struct Case {
    const char* raw;
    const char* want;
  };
  const Case cases[] = {
      // After a digit, in braces and not, each form of fraction.
      {"2{\\S1#2;}\"", "2 1/2\""},
      {"7'-0{\\S3#4;}\"", "7'-0 3/4\""},
      {"2\\S1/2;\"", "2 1/2\""},
      {"12{\\H0.7x;\\S1/2;}", "12 1/2"},
      {"２\\S1/2;", "２ 1/2"},  // a full-width digit
      // After a letter, a blank, at the start, before a digit and a count.
      {"PL\\S1/2;", "PL1/2"},
      {"R \\S3/8;", "R 3/8"},
      {"\\S1/2;\"", "1/2\""},
      {"{\\S1/2;}2枚", "1/2 2枚"},
      {"2 \\S1/2; 3", "2 1/2 3"},
      // Two stacks in a row.
      {"\\S1/2;\\S3/4;", "1/2 3/4"},
      {"{\\S1/2;}{\\S3/4;}x", "1/2 3/4x"},
      // Without a bar: upper and lower apart (the blank after "^" is part of it), or one alone.
      {"12{\\H0.7x;\\S+0.1^ -0.2;}", "12 +0.1 -0.2"},
      {"\\S12.1^ 11.9;", "12.1 11.9"},
      {"\\S1^2;", "1 2"},
      {"m\\S2^ ;", "m2"},
      {"H\\S^ 2;O", "H2O"},
      {"10\\S3^;", "10 3"},
      // Escapes inside the stack.
      {"\\S1\\/2/3;", "1/2/3"},
      {"\\S1\\^2^3;", "1^2 3"},
      {"5\\S%%p0.1^ 0;",
       "5 \xC2\xB1"
       "0.1 0"},
      {"\\S\\U+0061/b;", "a/b"},
      // The first bar parts the stack; later ones are characters of the lower part.
      {"\\S1/2#3;", "1/2#3"},
      // Without its ";": the characters kept, up to the brace or the next code.
      {"3{\\S1/4}5", "3 1/4 5"},
      {"3\\S1/4\\H2x;5", "3 1/4 5"},
      // An empty stack leaves nothing to set apart.
      {"1\\S;2", "12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MtextParagraphs(c.raw), std::vector<std::string>{c.want}) << c.raw;
  }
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
