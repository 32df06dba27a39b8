// Tests for the matrix, the angle helpers, text format codes, fonts and the list objects.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/constants.h"
#include "engine/enty_set.h"
#include "engine/font_table.h"
#include "engine/geom.h"
#include "engine/lists.h"
#include "engine/text_format.h"
#include "gtest/gtest.h"

namespace zelvart::engine {
namespace {

TEST(EngineMatrixTest, RowsMapPointsAsDocumented) {
  // Row 0 = (cos, -sin, dx), row 1 = (sin, cos, dy): a quarter turn then a shift.
  EngineMatrix m;
  m.SetItem(0, 0, 0.0);
  m.SetItem(0, 1, -1.0);
  m.SetItem(0, 2, 10.0);
  m.SetItem(1, 0, 1.0);
  m.SetItem(1, 1, 0.0);
  m.SetItem(1, 2, 5.0);
  m.SetItem(2, 0, 99.0);  // outside: ignored
  // (2,0) maps to (0 x 2 - 1 x 0 + 10, 1 x 2 + 0 x 0 + 5) = (10,7), so swapped rows and columns
  // would show.
  const Vec2 p = m.Apply({2, 0});
  EXPECT_DOUBLE_EQ(p.x, 10.0);
  EXPECT_DOUBLE_EQ(p.y, 7.0);
  EXPECT_EQ(m.Item(2, 0), 0.0);

  // Rotation about (1,1): the offset (1,0) turns into (0,1), giving (1,2).
  const EngineMatrix r = EngineMatrix::Rotation(kPi / 2, {1, 1});
  const Vec2 q = r.Apply({2, 1});
  EXPECT_NEAR(q.x, 1.0, 1e-12);
  EXPECT_NEAR(q.y, 2.0, 1e-12);
  // The right factor applies first: rotate to (1,2), then shift to (4,6). The other order would
  // give (-3,5).
  const EngineMatrix both = EngineMatrix::Translation(3, 4) * r;
  const Vec2 s = both.Apply({2, 1});
  EXPECT_NEAR(s.x, 4.0, 1e-12);
  EXPECT_NEAR(s.y, 6.0, 1e-12);
}

TEST(StretchHelpersTest, AnglesSignsAndLengths) {
  struct Case {
    double ux, uy, vx, vy, want;
  };
  // The angle is signed from u to v, counter-clockwise positive. Opposite vectors give +pi, not
  // -pi, vector lengths do not matter, and a zero vector gives 0.
  const Case cases[] = {
      {1, 0, 0, 1, kPi / 2},  {1, 0, 0, -1, -kPi / 2}, {1, 0, -1, 0, kPi},
      {0, 1, 1, 0, -kPi / 2}, {1, 1, 2, 2, 0.0},       {0, 0, 1, 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AngleBetween(c.ux, c.uy, c.vx, c.vy), c.want, 1e-12)
        << c.ux << "," << c.uy << " -> " << c.vx << "," << c.vy;
  }
  // Reduces a value to its sign, with zero counted as positive, so the result is never 0.
  EXPECT_EQ(NormalizeValue(-0.1), -1.0);
  EXPECT_EQ(NormalizeValue(2 * kPi), 1.0);
  EXPECT_EQ(NormalizeValue(0.0), 1.0);
  EXPECT_EQ(MeasureAt(3, 4), 5.0);
  EXPECT_EQ(MeasureAt(0, 0), 0.0);
  // Angles are brought into one turn starting at 0: -pi/2 gains a turn, and 5 pi loses two.
  EXPECT_NEAR(NormalizeAngle(-kPi / 2), 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(NormalizeAngle(5 * kPi), kPi, 1e-12);
}

TEST(ClipSegmentTest, KeepsInsideEndsExactlyAndCutsAtTheEdges) {
  const EngineBox box{{0, 0}, {10, 10}};
  struct Case {
    Vec2 a, b;
    bool kept;
    Vec2 ca, cb;
  };
  // The line from (21,0) to (0,21) keeps x + y = 21, just past the corner's 20. Neither end lies
  // beyond the same edge as the other, so it takes real clipping to reject it.
  const Case cases[] = {
      {{0.1, 0.3}, {9.7, 9.9}, true, {0.1, 0.3}, {9.7, 9.9}},  // inside: untouched
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},               // through both sides
      {{5, 5}, {5, 20}, true, {5, 5}, {5, 10}},                // out of the top
      {{-5, -5}, {-1, 20}, false, {}, {}},                     // wholly left
      {{21, 0}, {0, 21}, false, {}, {}},                       // passes the corner outside
      {{3, 3}, {3, 3}, true, {3, 3}, {3, 3}},                  // a point inside
  };
  for (const Case& c : cases) {
    // ClipSegment changes its end points in place, so each case works on copies.
    Vec2 a = c.a, b = c.b;
    ASSERT_EQ(ClipSegment(a, b, box), c.kept);
    if (!c.kept) continue;
    // Compared exactly: an end already inside must come back unchanged, not recomputed with
    // rounding.
    EXPECT_EQ(a, c.ca);
    EXPECT_EQ(b, c.cb);
  }
  Vec2 a{0, 0}, b{std::numeric_limits<double>::infinity(), 5};
  // A segment with an infinite end is refused rather than clipped.
  EXPECT_FALSE(ClipSegment(a, b, box));
}

TEST(ConstantsTest, Values) {
  const EngineConstants& c = ConstantsObject();
  EXPECT_EQ(c.Pi(), M_PI);
  EXPECT_EQ(c.HugeValue(), 1.0e30);
  EXPECT_EQ(c.Tolerance(), 1.0e-6);
  // The flag is independent of the alignment: set with alignment 0, clear with the largest
  // alignment.
  EXPECT_TRUE(c.FormatFlag(MakeTextFormat(0, 0, -1)));
  EXPECT_FALSE(c.FormatFlag(MakeTextFormat(2, 2, 0)));
}

TEST(TextFormatTest, PacksAlignmentAndFlag) {
  for (int h = 0; h < 3; ++h) {
    for (int v = 0; v < 3; ++v) {
      for (int flag : {0, -1}) {
        // The alignment is packed as h + 3 v, and neither flag value may disturb it when read
        // back.
        const int f = MakeTextFormat(h, v, flag, 0, 0, 0);
        EXPECT_EQ(TextFormatHAlign(f), h);
        EXPECT_EQ(TextFormatVAlign(f), v);
        EXPECT_EQ(TextFormatFlag(f), flag != 0);
      }
    }
  }
  // A foreign code beyond 8 reads back as an out-of-range vertical alignment.
  EXPECT_EQ(TextFormatVAlign(11), 3);
  // 11 = 2 + 3 x 3, so the horizontal part still reads as a valid 2 while the vertical one is 3.
  EXPECT_EQ(TextFormatHAlign(11), 2);
}

TEST(FontTableTest, BuiltInFontsAndAdding) {
  EngineFontTable fonts;
  EXPECT_EQ(fonts.FindFont("標準ﾌｫﾝﾄ2"), 2);
  // Index 0 means "no such font", which is why the first added font gets 3, after the built-in
  // ones.
  EXPECT_EQ(fonts.FindFont("ＭＳ ゴシック"), 0);
  const int gothic = fonts.AddFont("ＭＳ ゴシック");
  EXPECT_EQ(gothic, 3);
  // The leading @ is part of the name, so this is a separate font with its own index.
  EXPECT_EQ(fonts.AddFont("@ＭＳ ゴシック"), 4);
  EXPECT_EQ(fonts.AddFont("ＭＳ ゴシック"), gothic);  // no duplicate
  EXPECT_EQ(fonts.FindFont("ＭＳ ゴシック", 0), gothic);
  EXPECT_EQ(fonts.FontName(4), "@ＭＳ ゴシック");
  EXPECT_EQ(fonts.AddFont(""), 0);
  EXPECT_EQ(fonts.FontName(0), "");
  // Fills the remaining slots one by one. Names must be new each time, since a repeated name would
  // return its old index and use no slot.
  for (int i = fonts.FontCount(); i < EngineFontTable::kMaxFonts; ++i) {
    EXPECT_NE(fonts.AddFont("f" + std::to_string(i)), 0);
  }
  EXPECT_EQ(fonts.AddFont("one too many"), 0);
}

TEST(EngineListsTest, SlotsAreHandedOutOnFirstUse) {
  EngineElementList elements;
  EXPECT_EQ(elements.Count(), 0);
  elements.Item(2).Define(1.0, 2.0);  // redefining the returned item changes the list
  EXPECT_EQ(elements.Count(), 3);
  EXPECT_EQ(elements.Item(2).Kind(), kKindPoint);
  EXPECT_TRUE(elements.Item(0).IsEmpty());

  EnginePointList points;
  points.Item(11).SetX(4.5);
  EXPECT_EQ(points.Item(11).X(), 4.5);
  EXPECT_EQ(points.Count(), 12);

  EngineDoubleList page_table;
  page_table.SetItem(999, 0.0);
  EXPECT_EQ(page_table.Count(), 1000);
  // The const reference keeps the temporary list alive and selects the read-only Item, which
  // returns 0 for an unused slot.
  const EngineLongList& const_ids = EngineLongList();
  EXPECT_EQ(const_ids.Item(5), 0);  // read-only access does not grow

  EXPECT_THROW(points.Item(-1), std::out_of_range);
  // One past the largest index must throw instead of growing the list.
  EXPECT_THROW(page_table.SetItem(kMaxListIndex + 1, 1.0), std::out_of_range);
}

TEST(EngineEntySetTest, SortedWithoutRepeats) {
  EngineEntySet set({9, 3, 9, 1});
  EXPECT_EQ(set.Ids(), (std::vector<std::int32_t>{1, 3, 9}));
  set.Add(4);
  // 3 is already present, so only 4 is inserted, in sorted position.
  set.Add(3);
  EXPECT_EQ(set.Ids(), (std::vector<std::int32_t>{1, 3, 4, 9}));
  EXPECT_TRUE(set.Contains(4));
  EXPECT_FALSE(set.Contains(5));
  // Positions count from 0 in sorted order; a position outside the set gives 0 instead of
  // throwing, unlike the lists above.
  EXPECT_EQ(set.Item(3), 9);
  EXPECT_EQ(set.Item(4), 0);
  EXPECT_EQ(set.Item(-1), 0);
}

}  // namespace
}  // namespace zelvart::engine
