// Tests of CP932 conversion, the code-point helpers and the width conversions.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart::platform {
namespace {

struct DecodeCase {
  std::string bytes;
  std::string text;
  std::size_t invalid;
};

TEST(Cp932Test, DecodesSingleAndDoubleByteCharacters) {
  const std::vector<DecodeCase> cases = {
      {"", "", 0},
      {"abc 123\r\n", "abc 123\r\n", 0},
      {"\x5C\x7E", "\\~", 0},
      {"\x82\xA0\x83\x4A", "あカ", 0},
      {"\xB1\xB6\xDE\xA1\xA2\xA3\xA4\xA5\xB0", "ｱｶﾞ｡｢｣､･ｰ", 0},
      {"\x81\x40\x81\x5B", "\u3000ー", 0},
      {"\x8A\xBF\x8E\x9A", "漢字", 0},
      {"\x87\x40\xFA\x40", "①ⅰ", 0},              // NEC and IBM extension rows
      {"\x83\x5C\x83\x74\x83\x67", "ソフト", 0},  // 0x5C as a trail byte is not a backslash
  };
  for (const auto& c : cases) {
    DecodeResult r = DecodeCp932(c.bytes);
    EXPECT_EQ(r.text, c.text) << c.text;
    EXPECT_EQ(r.invalid, c.invalid) << c.text;
  }
}

TEST(Cp932Test, InvalidBytesBecomeReplacementAndDecodingGoesOn) {
  const std::vector<DecodeCase> cases = {
      {"\xFF", "\uFFFD", 1},
      {"a\x81", "a\uFFFD", 1},            // lead byte at the end
      {"\x81\x20z", "\uFFFD z", 1},       // lead byte with a trail that is not one
      {"\x81\x0D\x0A", "\uFFFD\r\n", 1},  // a line end is never swallowed
      {"\x85\x40", "\uFFFD@", 1},         // unassigned pair: the trail is read afresh
      {"\xFF\xFF\x82\xA0", "\uFFFD\uFFFDあ", 2},
  };
  for (const auto& c : cases) {
    DecodeResult r = DecodeCp932(c.bytes);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.invalid, c.invalid);
  }
}

TEST(Cp932Test, EveryDecodableCodeEncodesToTheSameCharacter) {
  int checked = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      DecodeResult d = DecodeCp932(bytes);
      if (d.invalid != 0) continue;
      EncodeResult e = EncodeCp932(d.text);
      ASSERT_EQ(e.unmappable, 0u) << std::hex << lead << trail;
      // Duplicated codes (NEC/IBM rows) may encode to their preferred twin; the text must agree.
      EXPECT_EQ(DecodeCp932(e.bytes).text, d.text) << std::hex << lead << trail;
      ++checked;
    }
  }
  EXPECT_GT(checked, 7000);
}

TEST(Cp932Test, EncodesAndReportsUnmappableCharacters) {
  struct Case {
    std::string text;
    std::string bytes;
    std::size_t unmappable;
  };
  const std::vector<Case> cases = {
      {"あｶﾞ漢A",
       "\x82\xA0\xB6\xDE\x8A\xBF"
       "A",
       0},
      {"a😀b", "a?b", 1},
      {"é", "?", 1},
      {"x\xFFy", "x?y", 1},   // invalid UTF-8
      {"\xE3\x81", "??", 2},  // truncated sequence: one "?" per byte
  };
  for (const auto& c : cases) {
    EncodeResult r = EncodeCp932(c.text);
    EXPECT_EQ(r.bytes, c.bytes) << c.text;
    EXPECT_EQ(r.unmappable, c.unmappable) << c.text;
    EXPECT_EQ(IsCp932Encodable(c.text), c.unmappable == 0) << c.text;
  }
}

TEST(Cp932Test, TablesEqualThoseBuiltWithAConverterResetPerCharacter) {
  EXPECT_TRUE(text_internal::Cp932TablesMatchReference());
}

TEST(FileLinesTest, SplitsAtEveryLineEndAndDropsOnlyAFinalEmptyLine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\n\nb", {"a", "", "", "b"}},
      {"\r\n", {""}},
      {"\x82\xA0\r\n\xB1", {"あ", "ｱ"}},
      {"\xEF\xBB\xBF\xE3\x81\x82\n", {"あ"}},  // UTF-8 with a BOM
      {"\xEF\xBB\xBF\x82\xA0\n", {"あ"}},      // BOM, then CP932 bytes
  };
  for (const auto& c : cases) {
    TextLines t = SplitFileLines(c.bytes);
    EXPECT_EQ(t.lines, c.lines);
    EXPECT_EQ(t.invalid, 0u);
  }
  EXPECT_EQ(SplitFileLines("a\xFF\nb").invalid, 1u);
}

// A file saved by another editor is read in its own form, and written back in it unchanged.
TEST(FileLinesTest, ReadsEveryFormAndWritesItBack) {
  using std::string_literals::operator""s;
  struct Case {
    std::string bytes;
    TextForm form;
    std::string first = "あ";  // the first line; the second is "b"
  };
  const Case cases[] = {
      {"\x82\xA0\r\nb\r\n", TextForm::kCp932},
      {"\xE3\x81\x82\r\nb\r\n", TextForm::kUtf8},
      {"\xEF\xBB\xBF\xE3\x81\x82\r\nb\r\n", TextForm::kUtf8Bom},
      {"\xFF\xFE\x42\x30\r\0\n\0b\0\r\0\n\0"s, TextForm::kUtf16Le},
      {"\xFE\xFF\x30\x42\0\r\0\n\0b\0\r\0\n"s, TextForm::kUtf16Be},
      // CP932 half-width katakana pairs only: "ﾃｽﾄｱ" is also UTF-8 for "ýı".
      {"\xC3\xBD\xC4\xB1\r\nb\r\n", TextForm::kCp932, "ﾃｽﾄｱ"},
      // UTF-8 whose only non-ASCII is "φ" or "×", which are no CP932 here.
      {"\xCF\x86\x31\x32\r\nb\r\n", TextForm::kUtf8, "φ12"},
      {"12\xC3\x97\x33\r\nb\r\n", TextForm::kUtf8, "12×3"},
      // Level-2 kanji led by E0 or E1 that are also UTF-8 for U+0800-U+1FFF ("\u0803A").
      {"\xE0\xA0\x83\x41\r\nb\r\n", TextForm::kCp932, "燿ア"},
      {"\xE0\xA0\x81\x41\r\nb\r\n", TextForm::kCp932, "燿、"},
  };
  for (const Case& c : cases) {
    const TextLines t = SplitFileLines(c.bytes);
    EXPECT_EQ(t.form, c.form) << c.bytes;
    EXPECT_EQ(t.lines, (std::vector<std::string>{c.first, "b"})) << c.bytes;
    EXPECT_TRUE(t.Decoded()) << c.bytes;
    EXPECT_EQ(JoinFileLines(t.lines, t.form).bytes, c.bytes);
  }
  // A character outside the basic plane travels as a surrogate pair.
  const std::string wide = JoinFileLines({"😀"}, TextForm::kUtf16Le).bytes;
  EXPECT_EQ(wide, "\xFF\xFE\x3D\xD8\x00\xDE\r\0\n\0"s);
  EXPECT_EQ(SplitFileLines(wide).lines, (std::vector<std::string>{"😀"}));
}

// Bytes valid both as CP932 and UTF-8 stay CP932 unless a character at U+2000 or above shows
// they are UTF-8; UTF-8 that is no CP932 is UTF-8 even without one.
TEST(FileLinesTest, ReadsUtf8OnlyWhereCp932CannotBeMeant) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"", false},
      {"ascii only", false},
      {"\xC3\xBD\xC4\xB1", false},      // "ﾃｽﾄｱ" in CP932, "ýı" in UTF-8
      {"\xC3\x97\x41", false},          // "×A" in UTF-8, "ﾃ輸" in CP932
      {"\xCF\x86", true},               // "φ": 86 is a lead byte without its trail
      {"\xEF\xBD\xB1", true},           // "ｱ" in UTF-8, three bytes
      {"\xC3\xBD\xE3\x81\x82", true},   // "ý" and "あ"
      {"\xF0\x9F\x98\x80", true},       // four bytes
      {"\xC3\xBD\xC4\xB1\xB1", false},  // "ﾃｽﾄｱｱ": no UTF-8
      {"\x82\xA0", false},              // "あ" in CP932
      {"\xEF\xBD\xB1\xFF", false},      // not UTF-8 throughout
      {"\xE0\xA0\x83\x41", false},      // "燿ア" in CP932, U+0803 "A" in UTF-8
      {"\xE1\xBF\xBF", false},          // U+1FFF, the last of the range no Japanese text uses
      {"\xE2\x86\x92\x41", true},       // "→A" in UTF-8, "竊但" in CP932
      {"\xE0\xA0\x83\xCF\x86", true},   // U+0803 "φ": not CP932
  };
  for (const Case& c : cases) EXPECT_EQ(ReadsAsUtf8(c.bytes), c.utf8) << c.bytes;
}

// CP932 Japanese under a single-byte page: every byte beyond ASCII in a CP932 character, and one
// double-byte character with both bytes high; what a 1252 text may happen to pair up is not.
TEST(FileLinesTest, ReadsAsCp932JapaneseOnlyWithADoubleByteCharacterOfHighBytes) {
  struct Case {
    std::string bytes;
    bool japanese;
  };
  const Case cases[] = {
      {"", false},
      {"ascii only", false},
      {"2\x96\x87", true},                           // "2枚"
      {EncodeCp932("ｸﾞﾗｳﾄ孔 φ60 2枚").bytes, true},  // half-width katakana beside it
      {"45\xB0 \xB1"
       "0.1",
       false},                              // "45° ±0.1" in 1252, "45ｰ ｱ0.1" in CP932
      {EncodeCp932("ｶﾞｾｯﾄ").bytes, false},  // half-width katakana alone
      {"\xE9l\xE9ment", false},             // "élément" in 1252, two kanji with ASCII trails
      {"\x8D\x45", false},                  // "孔" alone: its second byte is ASCII
      {"2\x96\x87 caf\xE9", false},         // a lead byte ending the text
      {"2\x96\x87 \xF0\x9F", false},        // a user-defined character
      {"2\x96\x87 \x80", false},            // a byte that is no half-width katakana
  };
  for (const Case& c : cases) EXPECT_EQ(ReadsAsCp932Japanese(c.bytes), c.japanese) << c.bytes;
}

// What cannot be taken for the file's text: stray bytes, a broken UTF-16 unit, control bytes.
TEST(FileLinesTest, TellsWhatDidNotDecode) {
  using std::string_literals::operator""s;
  const std::string undecoded[] = {
      "a\xFF\nb",
      "\xFF\xFE\x00\xD8"s,
      "\xFF\xFE"
      "a"s,
      "a\0b"s,
      "PK\x03\x04\x14\0"s,
      "a\x1B[m",
  };
  for (const std::string& bytes : undecoded) EXPECT_FALSE(SplitFileLines(bytes).Decoded()) << bytes;
  EXPECT_TRUE(SplitFileLines("a\tb\r\n").Decoded());
}

TEST(FileLinesTest, JoinsWithCrLfInCp932) {
  EncodeResult r = JoinFileLines({"あ", "", "b"});
  EXPECT_EQ(r.bytes, "\x82\xA0\r\n\r\nb\r\n");
  EXPECT_EQ(r.unmappable, 0u);
  EXPECT_EQ(JoinFileLines({"😀"}).unmappable, 1u);
  EXPECT_EQ(JoinFileLines({}).bytes, "");
}

TEST(CodePointTest, CountsAndCutsByCharacter) {
  const std::string s = "aあ😀ｶb";
  EXPECT_EQ(Len(s), 5u);
  EXPECT_EQ(Len(""), 0u);
  EXPECT_EQ(Len("\xFF\xFE"), 2u);  // each invalid byte counts as one character
  EXPECT_EQ(Left(s, 2), "aあ");
  EXPECT_EQ(Left(s, 0), "");
  EXPECT_EQ(Left(s, 99), s);
  EXPECT_EQ(Right(s, 2), "ｶb");
  EXPECT_EQ(Right(s, 99), s);
  EXPECT_EQ(Mid(s, 3), "😀ｶb");
  EXPECT_EQ(Mid(s, 2, 2), "あ😀");
  EXPECT_EQ(Mid(s, 5, 10), "b");
  EXPECT_EQ(Mid(s, 6), "");
  EXPECT_EQ(Mid(s, 99, 1), "");
  EXPECT_EQ(ToCodePoints("aあ\xFF"), (std::u32string{U'a', U'あ', U'\uFFFD'}));
  EXPECT_EQ(FromCodePoints(U"aあ😀"), "aあ😀");
  EXPECT_EQ(ToCodePoints("\xC0\xAF"), (std::u32string{U'\uFFFD', U'\uFFFD'}));  // overlong
  EXPECT_EQ(ToCodePoints("\xED\xA0\x80"), std::u32string(3, U'\uFFFD'));        // surrogate
  EXPECT_TRUE(IsValidUtf8("aあ😀"));
  EXPECT_FALSE(IsValidUtf8("a\x82\xA0"));
}

TEST(CodePointTest, InStrFindsByCharacterPosition) {
  struct Case {
    std::string s, what;
    std::size_t start, expected;
  };
  const std::vector<Case> cases = {
      {"あいうあ", "あ", 1, 1}, {"あいうあ", "あ", 2, 4}, {"あいうあ", "え", 1, 0},
      {"abc", "c", 3, 3},       {"abc", "c", 4, 0},       {"abc", "", 2, 2},
      {"abc", "", 4, 4},        {"abc", "", 5, 0},        {"", "a", 1, 0},
      {"ｶﾞｶﾞ", "ｶﾞ", 2, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InStr(c.s, c.what, c.start), c.expected) << c.s << " / " << c.what;
  }
}

TEST(CodePointTest, ReplaceTrimCaseSplitJoin) {
  EXPECT_EQ(Replace("a,b,,c", ",", "$"), "a$b$$c");
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  EXPECT_EQ(Replace("あいあ", "あ", "ｱ"), "ｱいｱ");
  EXPECT_EQ(Trim(" \t a b \t"), "a b");
  EXPECT_EQ(Trim("\u3000a\u3000"), "\u3000a\u3000");  // only ASCII blanks
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(UCase("abcXyzé"), "ABCXYZé");
  EXPECT_EQ(LCase("ABCｱ"), "abcｱ");
  EXPECT_TRUE(EqualsIgnoreAsciiCase("InputData", "INPUTDATA"));
  EXPECT_FALSE(EqualsIgnoreAsciiCase("InputData", "InputDat"));
  EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a,", ","), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Split("a$#b", "$#"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("a,b", ""), (std::vector<std::string>{"a,b"}));
  EXPECT_EQ(Join({"a", "", "b"}, "&"), "a&&b");
  EXPECT_EQ(Join({}, "&"), "");
}

TEST(WidthTest, FullAndHalfWidthForms) {
  struct Case {
    std::string half, full;
  };
  // Each pair converts both ways.
  const std::vector<Case> cases = {
      {"A b~!", "Ａ\u3000ｂ～！"},
      {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", "ガギグゲゴ"},
      {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
      {"ﾊﾞﾎﾞｻﾞﾄﾞ", "バボザド"},
      {"ｳﾞ", "ヴ"},
      {"ｯｬｭｮｧｨｩｪｫｦﾝ", "ッャュョァィゥェォヲン"},
      {"｡｢｣､･ｰ", "。「」、・ー"},
      {"ﾞﾟ", "゛゜"},
      {"漢字ぁ", "漢字ぁ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToFullWidth(c.half), c.full) << c.half;
    EXPECT_EQ(ToHalfWidth(c.full), c.half) << c.full;
  }
}

TEST(WidthTest, MarksCombineOnlyWhereAVoicedFormExists) {
  EXPECT_EQ(ToFullWidth("ｱﾞ"), "ア゛");
  EXPECT_EQ(ToFullWidth("ｶﾟ"), "カ゜");
  EXPECT_EQ(ToFullWidth("ﾞｶ"), "゛カ");
  EXPECT_EQ(ToFullWidth("ｶ"), "カ");           // a base at the end of the text
  EXPECT_EQ(ToFullWidth("カﾞ"), "カ゛");       // a full-width base does not take a half-width mark
  EXPECT_EQ(ToHalfWidth("ヶヵヮ"), "ヶヵヮ");  // no half-width forms
  EXPECT_EQ(ToHalfWidth("カ\u3099"), "ｶﾞ");    // combining voiced mark
  // Every half-width katakana, alone and with each mark, survives the round trip.
  for (char32_t h = 0xFF61; h <= 0xFF9F; ++h) {
    for (std::u32string tail :
         {std::u32string(), std::u32string(1, U'\uFF9E'), std::u32string(1, U'\uFF9F')}) {
      std::string s = FromCodePoints(std::u32string(1, h) + tail);
      EXPECT_EQ(ToHalfWidth(ToFullWidth(s)), s);
    }
  }
  EXPECT_TRUE(EqualsWidthInsensitive("ｶﾞｽ A1", "ガス　Ａ１"));
  EXPECT_FALSE(EqualsWidthInsensitive("a", "Ａ"));  // case still matters
}

TEST(WidthTest, FullWidthCodePointsFollowTheTextConversion) {
  // Invalid and truncated bytes, marks at the ends, a base before a blank, four-byte and
  // control characters.
  const std::vector<std::string> texts = {
      "",       "ｶﾞ",     "ｶﾞｷﾟﾊﾟｳﾞ",     "ﾞﾟｶ",       "ｶ", "ｶ ﾞ", "\tA b~\x7F", "a\xFF\xE3\x81",
      "ｶ\x80ﾞ", "😀ｶ\xE3", "\xEF\xBE\x9E", "漢ｶﾟ\x00z",
  };
  for (const std::string& t : texts) {
    const std::u32string expected = ToCodePoints(ToFullWidth(t));
    std::u32string appended = U"x";
    AppendFullWidthCodePoints(t, appended);
    EXPECT_EQ(appended, U"x" + expected) << t;
    const std::u32string cps = ToCodePoints(t);
    std::u32string stepped;
    for (std::size_t i = 0, used = 0; i < cps.size(); i += used) {
      stepped.push_back(FullWidthAt(cps, i, used));
    }
    EXPECT_EQ(stepped, expected) << t;
  }
}

TEST(WidthTest, DisplayWidthIsTheCp932ByteCount) {
  struct Case {
    std::string text;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"", 0},  {"ab", 2}, {"ＡＢ", 4}, {"ｱｲ", 2}, {"ｶﾞ", 2},     {"あa", 3},
      {"😀", 2}, {"é", 2},  {"\t", 1},   {"①", 2},  {"\u3000", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
  EXPECT_EQ(CharDisplayWidth(U'~'), 1);
  EXPECT_EQ(CharDisplayWidth(U'\uFF71'), 1);
  EXPECT_EQ(CharDisplayWidth(U'漢'), 2);
}

}  // namespace
}  // namespace zelvart::platform
