// Tests of the shared sheet text and cell helpers.
#include "sheets/sheet_text.h"

#include <gtest/gtest.h>

#include "sheets_fixture.h"

namespace zelvart {
namespace {

// Feeds literal strings to the text helpers and compares exact results, mixing half-width and
// full-width input because both occur in the cases. The helpers are called independently of one
// another, so the order of these tests does not matter. CellList is checked for the records it
// keeps and the text it builds from them. The plating tests at the end instead need the fixture's
// drawing and plate table, since GetPlatingKind finds its texts through element ids stored on a
// plate.
TEST(SheetTextTest, TextBetweenBrackets) {
  struct Case {
    const char* text;
    const char* pair;
    const char* want;
  };
  const Case cases[] = {
      {"PL-9<G12>", "<>", "G12"},
      {"＜G12＞", "<>", "G12"},
      {"a<b>c<d>", "<>", "b"},
      {"x>y<z", "<>", "x>y<z"},
      {"G12", "<>", "G12"},
      {"PL-9<G12>", "< >", "G12"},
      {"PL-9<G12>", "<", "PL-9<G12>"},
      {"PL-9<G12>", "<>>", "PL-9<G12>"},
      {"a|b|c", "||", "a|b|c"},
  };
  for (const Case& c : cases) {
    // The pair must be two different characters. With "||", "<" or "<>>", or when no opening mark
    // precedes a closing one, the whole text comes back unchanged.
    EXPECT_EQ(TextBetweenBrackets(c.text, c.pair), c.want) << c.text << " " << c.pair;
  }
}

TEST(SheetTextTest, MarkPrefixAndWideParens) {
  EXPECT_EQ(MarkPrefix("PL12"), "PL");
  EXPECT_EQ(MarkPrefix("PL4.5"), "PL");
  EXPECT_EQ(MarkPrefix("FB-9"), "FB-");
  // Only the trailing number is cut off, so the earlier 1 in "P1L1" stays in the prefix.
  EXPECT_EQ(MarkPrefix("P1L1"), "P1L");
  EXPECT_EQ(MarkPrefix("PL"), "");
  EXPECT_EQ(MarkPrefix("12"), "");
  EXPECT_EQ(MarkPrefix("ＰＬ１２"), "ＰＬ");
  EXPECT_EQ(TextInWideParens("PL-9（SS400）"), "SS400");
  EXPECT_EQ(TextInWideParens("A(B)C"), "BC");
  // Reading starts after the first opening parenthesis and runs to the end of the text. The
  // closing one is dropped and a second opening one is kept, hence "B(CD".
  EXPECT_EQ(TextInWideParens("A(B(C)D"), "B(CD");
  EXPECT_EQ(TextInWideParens("ABC"), "");
}

TEST(SheetTextTest, HasConsecutiveMark) {
  EXPECT_TRUE(HasConsecutiveMark("G12", "G13"));
  EXPECT_TRUE(HasConsecutiveMark("G12", "G12"));
  // The mark itself also counts, and "G123" contains "G12".
  EXPECT_TRUE(HasConsecutiveMark("G12", "G123"));
  EXPECT_FALSE(HasConsecutiveMark("G12", "G14"));
  EXPECT_TRUE(HasConsecutiveMark("G12A", "G13"));
  // The next number is written without leading zeros: 007 becomes 8.
  EXPECT_TRUE(HasConsecutiveMark("G007", "G8"));
  EXPECT_FALSE(HasConsecutiveMark("G007", "G9"));
  EXPECT_FALSE(HasConsecutiveMark("GA", "GA"));
  EXPECT_FALSE(HasConsecutiveMark("G12", "Ｇ１３"));  // full-width digits in the text do not match
  // Numbers beyond any integer range are handled as decimal text.
  EXPECT_TRUE(HasConsecutiveMark("G99999999999999999999", "G100000000000000000000"));
  EXPECT_TRUE(HasConsecutiveMark("G32767", "G32768"));
}

TEST(SheetTextTest, ValueBetweenDelimiters) {
  // An empty start means the colon and an empty end means the rest of the text. The result is
  // narrowed to half width and loses its parentheses, so "Ｇ１２（２）" becomes "G122".
  EXPECT_EQ(ValueBetweenDelimiters("部材：Ｇ１２（２）", "", ""), "G122");
  EXPECT_EQ(ValueBetweenDelimiters("部材：Ｇ１２（２）", "", "（"), "G12");
  EXPECT_EQ(ValueBetweenDelimiters("部材:G12", "", ""), "G12");  // a half-width colon counts
  EXPECT_EQ(ValueBetweenDelimiters("A-5-B", "-", "-"), "5");
  EXPECT_EQ(ValueBetweenDelimiters("XA-5", "-", "X"), "5");  // end only before the start
  EXPECT_EQ(ValueBetweenDelimiters("AB12", "", ""), "AB12");
  EXPECT_EQ(ValueBetweenDelimiters("A-", "-", ""), "");
  EXPECT_EQ(ValueBetweenDelimiters("", "-", "-"), "");
}

TEST(SheetTextTest, IncrementCodeNumber) {
  struct Case {
    const char* text;
    int step;
    const char* want;
  };
  const Case cases[] = {
      {"12", 1, "13"},
      {"A-1", 2, "A-3"},
      {"No.009", 1, "No.10"},
      {"1-9", 1, "1-10"},
      {"A12B", 1, "A13B"},
      {"-3", 1, "-4"},
      {"ABC", 5, "ABC"},
      {"Ｎｏ．３", 1, "Ｎｏ．4"},
      {"X7", 0, "X7"},
      {"2.5", 1, "3"},
      {"3.5", 1, "5"},
      {"A40000", 1, "A40001"},
      {"A1234567890123456789", 1, "A1234567890123456789"},
  };
  // The last number in the text is stepped and loses its leading zeros; a minus sign is plain
  // text. A fraction is rounded half to even before the step: 2.5 gives 2 and then 3, while 3.5
  // gives 4 and then 5. The 19-digit number stays as it is.
  for (const Case& c : cases) {
    EXPECT_EQ(IncrementCodeNumber(c.text, c.step), c.want) << c.text;
  }
}

TEST(SheetTextTest, TrimBlanksBothWidths) {
  EXPECT_EQ(TrimBlanks("　 A B　 "), "A B");
  EXPECT_EQ(TrimBlanks("　"), "");
}

// A cell text holding the separators stays one record: the records are kept whole and the
// separators inside a text are written in full width.
TEST(SheetTextTest, KeywordMatcherIgnoresWidthAndEmptyKeywords) {
  struct Case {
    std::vector<std::string> keywords;
    const char* text;
    bool hit;
  } const kCases[] = {
      {{"ﾒｯｷ"}, "ドブメッキ", true}, {{"メッキ"}, " ﾄﾞﾌﾞﾒｯｷ ", true}, {{"ABC"}, "xabcx", false},
      {{""}, "何でも", false},       {{"", "開先"}, "開先", true},    {{"開先"}, "　 ", false},
      {{}, "開先", false},
  };
  for (const Case& c : kCases) {
    // Width is ignored but letter case is not, so "ABC" misses "xabcx".
    EXPECT_EQ(KeywordMatcher(c.keywords).Matches(c.text), c.hit) << c.text;
  }
  EXPECT_TRUE(KeywordMatcher({""}).Empty());
}

TEST(SheetTextTest, CellListKeepsRecordsWhole) {
  CellList cells;
  EXPECT_EQ(cells.ToText(), "");
  cells.AppendCell(29, 17, "a");
  cells.AppendCell(30, 2, "b&c,d$e");
  ASSERT_EQ(cells.Cells().size(), 2u);
  EXPECT_EQ(cells.Cells()[1].text, "b&c,d$e");
  // Only "&" and "," are widened, and only in the joined text; "$" stays, and the stored record
  // keeps its original characters.
  EXPECT_EQ(cells.ToText(), "29,17,a&30,2,b＆c，d$e");
  EXPECT_EQ(cells.Lines(), (std::vector<std::string>{"29,17,a", "30,2,b＆c，d$e"}));
}

class PlatingKindTest : public testing::SheetsTest {};

TEST_F(PlatingKindTest, FirstNamingTextDecidesAndDeletedTextsAreSkipped) {
  const std::int32_t p = AddRect(0, 0, 200, 100);
  EXPECT_EQ(GetPlatingKind(doc, Plate(p)), "0");
  const std::int32_t gone = AddInnerText(p, {10, 10}, "組立メッキ");
  AddInnerText(p, {10, 30}, "note");
  AddInnerText(p, {10, 50}, "現場ﾒｯｷ 組立メッキ");
  AddInnerText(p, {10, 70}, "単品メッキ");
  EXPECT_EQ(GetPlatingKind(doc, Plate(p)), "1");
  doc.DeleteElement(gone);
  // The half-width text holding both names gives "1" (its first match in code order).
  EXPECT_EQ(GetPlatingKind(doc, Plate(p)), "1");
  // Deleting the element left its id in the plate's list, so index 3 is still the last text added.
  Plate(p).ContainedElementIds = {Plate(p).ContainedElementIds[3]};
  EXPECT_EQ(GetPlatingKind(doc, Plate(p)), "2");
}

}  // namespace
}  // namespace zelvart
