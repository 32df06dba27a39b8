// Material symbols as the drawing receives them, per grade and set.
#include "sheets/layouts/material_symbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Drawn = std::vector<std::string>;

// Sets A and B share one signature and go through one helper, while set C takes its attributes
// from the anchor table and has its own. Both helpers return what was drawn as strings in drawing
// order, so the expected lists fix the sequence of elements as well as their geometry.
class MaterialSymbolsTest : public testing::SketchTest {
 protected:
  MaterialSymbolsTest() {
    anchors[4].Colour = 7;
    // Height 10, width 0.8 and the values 1 and 2 reappear in set C's label strings, the height
    // doubled by the scale. The anchor's own position is zero, so labels are placed by the symbol
    // point alone.
    anchors[24] = ColumnAnchor{0, 0, 10, 0.8, 1, 2, 7};
  }
  using Draw = int (*)(double, double, std::string_view, int, double, double);
  Drawn Symbol(Draw draw, const std::string& material, double scale = 1, double factor = 1,
               int* result = nullptr) {
    // The count must be read before drawing, because it marks where the new elements begin.
    const std::int32_t before = doc.ElementCount();
    const int r = draw(100, 50, material, 7, scale, factor);
    if (result != nullptr) *result = r;
    return DrawnSince(before);
  }
  Drawn SymbolC(const std::string& material, double factor = 1, int* result = nullptr) {
    const std::int32_t before = doc.ElementCount();
    // The scale is fixed at 2 here, so only the factor varies between set C's cases.
    const int r = DrawMaterialSymbolC(100, 50, material, anchors, 2, factor);
    if (result != nullptr) *result = r;
    return DrawnSince(before);
  }
  std::array<ColumnAnchor, 100> anchors{};
};

// The rest after the label must match a grade exactly: lower case, a trailing space or a suffix
// gives kOther. The cut is at the first colon, so "材質：SN490B：X" leaves "SN490B：X", which matches
// nothing.
TEST(MaterialGradeTest, LabelAndWidthAreDroppedButNothingElse) {
  struct Case {
    const char* material;
    MaterialGrade grade;
  } cases[] = {
      {"SS400", MaterialGrade::kSS400},
      {"ＳＳ４００", MaterialGrade::kSS400},
      {"M:SS400", MaterialGrade::kSS400},
      {"Ｍ：SM490A", MaterialGrade::kSM490A},
      {"材質：SN490B", MaterialGrade::kSN490B},
      {"SN400A", MaterialGrade::kSN400A},
      {"SN400B", MaterialGrade::kSN400B},
      {"SN490C", MaterialGrade::kSN490C},
      // Half-width voiced kana merge when widened; the cut is still right after the colon.
      {"ｸﾞﾚｰﾄﾞ:SM490A", MaterialGrade::kSM490A},
      {"ｸﾞﾚｰﾄﾞ：SN490B", MaterialGrade::kSN490B},
      {"sm490a", MaterialGrade::kOther},
      {"SM490A ", MaterialGrade::kOther},
      {"SM490AX", MaterialGrade::kOther},
      {"SN490B-X", MaterialGrade::kOther},
      {"材質：SN490B：X", MaterialGrade::kOther},
      {"SS490", MaterialGrade::kOther},
      {"材質：", MaterialGrade::kOther},
      {"", MaterialGrade::kOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GradeOfMaterial(c.material), c.grade) << c.material;
  }
  EXPECT_EQ(GradeName(MaterialGrade::kSN400B), "SN400B");
  EXPECT_EQ(GradeName(MaterialGrade::kOther), "");
}

// A result of 1 means the set knows the grade, not that something was drawn: SS400 draws nothing
// in either set, and SN400A draws nothing in set A, yet both return 1. Coordinates are offsets
// from (100, 50); set A's square, for example, has half side 4.005 and so runs from 95.995 to
// 104.005.
TEST_F(MaterialSymbolsTest, EveryGradeOfSetsAAndB) {
  struct Case {
    const char* material;
    Drawn a, b;
    int result;
  } cases[] = {
      {"SS400", {}, {}, 1},
      {"SM490A", {"A 100,50 4.725 0 360"}, {"A 100,50 6.5 0 360"}, 1},
      {"SN490B",
       {"L 95.995,45.995 104.005,45.995", "L 104.005,45.995 104.005,54.005",
        "L 104.005,54.005 95.995,54.005", "L 95.995,54.005 95.995,45.995"},
       {"L 93.5,43.5 106.5,43.5", "L 106.5,43.5 106.5,56.5", "L 106.5,56.5 93.5,56.5",
        "L 93.5,56.5 93.5,43.5"},
       1},
      {"SN400A",
       {},
       {"L 106.4952,53.75 100,57.5", "L 100,57.5 93.5048,53.75", "L 93.5048,53.75 93.5048,46.25",
        "L 93.5048,46.25 100,42.5", "L 100,42.5 106.4952,46.25", "L 106.4952,46.25 106.4952,53.75"},
       1},
      {"SN400B",
       {"L 100,55.6 95.1503,47.2", "L 95.1503,47.2 104.8497,47.2", "L 104.8497,47.2 100,55.6"},
       {"L 100,58.2105 92.8895,45.8947", "L 92.8895,45.8947 107.1105,45.8947",
        "L 107.1105,45.8947 100,58.2105"},
       1},
      {"SN490C",
       {"L 104.7256,50 100,54.7256", "L 100,54.7256 95.2744,50", "L 95.2744,50 100,45.2744",
        "L 100,45.2744 104.7256,50"},
       {"L 107,50 100,57", "L 100,57 93,50", "L 93,50 100,43", "L 100,43 107,50"},
       1},
      {"SS490", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    // No case expects -1, so a result that was never written shows up as a failure.
    int result = -1;
    EXPECT_EQ(Symbol(DrawMaterialSymbolA, c.material, 1, 1, &result), c.a);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Symbol(DrawMaterialSymbolB, c.material, 1, 1, &result), c.b);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(MaterialSymbolsTest, ScaleTimesFactorSizesTheSymbolAndTheTargetGatesIt) {
  // The radius is the base 6.5 × scale 2 × factor 0.3 = 3.9.
  EXPECT_EQ(Symbol(DrawMaterialSymbolB, "SM490A", 2, 0.3), (Drawn{"A 100,50 3.9 0 360"}));
  // The target stays changed for the rest of the test, so this follows the check that needs
  // drawing. Without drawing output the return values still report whether the set knows the
  // grade.
  SetTarget("ｴｸｾﾙ");
  int result = -1;
  EXPECT_TRUE(Symbol(DrawMaterialSymbolA, "SM490A", 1, 1, &result).empty());
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(SymbolC("SN400A", 1, &result).empty());
  EXPECT_EQ(result, 0);
}

// SM490A has no label, so its circle stays centred on the point. With a label the centre moves to
// 100 + 48 = 148 and remains there at factor 2, while the radius grows from 48 to 96. SN400B's
// square is also centred at 148, with half side 47, and is drawn before its label. SN400A returns
// 0 here although sets A and B know it, and gets the same "※" as an empty material.
TEST_F(MaterialSymbolsTest, EveryGradeOfSetC) {
  // Scale 2: labels start at the point, half their height (10 × 2) below it; outlines sit
  // 24 × 2 to the right; the size factor scales the outline only.
  struct Case {
    const char* material;
    double factor;
    Drawn drawn;
    int result;
  } cases[] = {
      {"SS400", 1, {}, 1},
      {"SM490A", 1, {"A 100,50 48 0 360"}, 1},
      {"SN490B", 1, {"T N B 100,40 0 20 0.8 1 2", "A 148,50 48 0 360"}, 1},
      {"SN490B", 2, {"T N B 100,40 0 20 0.8 1 2", "A 148,50 96 0 360"}, 1},
      {"SN490C", 1, {"T N C 100,40 0 20 0.8 1 2", "A 148,50 48 0 360"}, 1},
      {"SN400B",
       1,
       {"L 101,3 195,3", "L 195,3 195,97", "L 195,97 101,97", "L 101,97 101,3",
        "T N B 100,40 0 20 0.8 1 2"},
       1},
      {"SN400A", 1, {"T ※ 100,40 0 20 0.8 1 2"}, 0},
      {"", 1, {"T ※ 100,40 0 20 0.8 1 2"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    int result = -1;
    EXPECT_EQ(SymbolC(c.material, c.factor, &result), c.drawn);
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace zelvart
