// Tests of the page counts before drawing and of the layout-13 pagination.
#include "sheets/page_count.h"

#include <gtest/gtest.h>

#include "sheets_fixture.h"

namespace zelvart {
namespace {

TEST(PageKindTest, LayoutAndOptionChooseTheKind) {
  struct Case {
    int layout;
    const char* option;
    int kind;
  };
  const Case cases[] = {{0, "", 0},   {1, "1", 0}, {2, "", 3},   {3, "", 3},   {4, "3", 3},
                        {4, "1", 0},  {5, "1", 5}, {5, "2", 52}, {5, "3", 53}, {5, "4", 0},
                        {5, "", 0},   {6, "", 3},  {7, "", 7},   {8, "", 8},   {9, "", 3},
                        {10, "", 10}, {11, "", 0}, {12, "", 12}, {13, "", 0},  {99, "", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PageKindOf(c.layout, c.option), c.kind) << c.layout << " " << c.option;
  }
}

class PageCountTest : public testing::SheetsTest {
 protected:
  std::int32_t Named(const std::string& name, const std::string& material = "SS400",
                     double thickness = 12) {
    testing::PlateSpec spec;
    spec.name = name;
    spec.material = material;
    spec.thickness = thickness;
    return AddRect(0, 0, 100, 50, spec);
  }
  std::int32_t Count(int layout, const std::string& option, std::int32_t n) {
    settings.layout_number = layout;
    settings.layout_option = option;
    return CountPartListPages(doc, tally, settings, n);
  }
};

TEST_F(PageCountTest, KindZeroCountsGroups) {
  for (int i = 0; i < 55; ++i) Named("A" + std::to_string(i));
  GroupEach();
  EXPECT_EQ(Count(0, "", 54), 2);
  tally.PartGroups.pop_back();
  EXPECT_EQ(Count(0, "", 54), 1);
  EXPECT_EQ(Count(0, "", 0), 0);  // no rows per page: no division
}

TEST_F(PageCountTest, MaterialAndThicknessBreaks) {
  Named("A1", "SS400", 9);
  Named("A2", "SS400", 9);
  Named("A3", "SN490B", 12);
  Named("A4", "SS400", 12);
  GroupEach();
  // Kind 3: row order by material rank: SS400 (9) x2, SS400 (12), SN490B: one break.
  EXPECT_EQ(Count(2, "", 54), 2);
  // Kind 8: material + thickness: SS4009, SS4009, SS40012, SN490B12.
  EXPECT_EQ(Count(8, "", 54), 3);
  // Kind 10 without ByMaterial: only every n rows.
  EXPECT_EQ(Count(10, "", 54), 1);
  EXPECT_EQ(Count(10, "", 3), 2);
  settings.by_material = true;
  EXPECT_EQ(Count(10, "", 54), 2);
  // Kind 12: rows with part names.
  Named("");
  Group({4});
  EXPECT_EQ(Count(12, "", 2), 2);
}

TEST_F(PageCountTest, PlatingKindsBreakPages) {
  Named("A");
  Named("B");
  Named("C");
  AddInnerText(1, {10, 10}, "現場メッキ");
  GroupEach();
  // Keys 0A, 3B, 0C sort to A, C, B: kinds 0, 0, 3.
  EXPECT_EQ(Count(5, "3", 54), 2);
}

TEST_F(PageCountTest, BlankRowsBetweenMarksThatDoNotFollow) {
  Named("G1");
  Named("G2");
  Named("G7");
  GroupEach();
  EXPECT_EQ(Count(5, "2", 3), 2);
  EXPECT_EQ(Count(5, "2", 4), 1);
}

TEST_F(PageCountTest, TwoColumnsPerPageAndPlatedRowsFirst) {
  for (const char* name : {"G1", "G2", "G3", "G4"}) Named(name);
  GroupEach();
  EXPECT_EQ(Count(5, "1", 2), 1);
  EXPECT_EQ(Count(7, "", 2), 1);
  Named("G5");
  Group({4});
  EXPECT_EQ(Count(5, "1", 2), 2);
  // A plated first row fills its own page: the unplated rows after it start a new one.
  settings.plating_keywords = {"ﾒｯｷ"};
  AddInnerText(0, {10, 10}, "ﾒｯｷ");
  EXPECT_EQ(Count(5, "1", 54), 2);
}

// A bent catalogue shape takes two rows and never starts on the last row of a column.
TEST_F(PageCountTest, DoubleRowsOfBentCatalogueShapes) {
  Named("G1");
  const std::int32_t bent =
      AddPolygon({{0, 0}, {200, 0}, {200, 80}, {180, 100}, {0, 100}}, testing::PlateSpec{"G2"});
  AddInnerText(bent, {50, 50}, "曲げ90°");
  GroupEach();
  // n = 2: G1 on row 1, G2 would start on the last row: moves to column 2 and takes both rows.
  EXPECT_EQ(Count(5, "1", 2), 1);
  Named("G3");
  Group({2});
  EXPECT_EQ(Count(5, "1", 2), 2);
  EXPECT_EQ(Count(7, "", 2), 1);  // layout 7 has no double rows
}

class PaginateTest : public testing::SheetsTest {};

TEST_F(PaginateTest, CodeChangesAndRowsPerPageBreakPages) {
  for (const char* code : {"1", "1", "2"}) {
    const std::int32_t p = AddRect(0, 0, 250, 100, testing::PlateSpec{"AB"});
    Plate(p).CutMethodCode = code;
  }
  GroupEach();
  std::vector<double> heights;
  double extent = -1;
  EXPECT_EQ(PaginateGroups(tally, settings, {0, 1, 2}, 54, 1, heights, extent), 2);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_NEAR(heights[0], 827, 1e-9);
  EXPECT_NEAR(heights[1], 827, 1e-9);
  // Two rows on page 1: 210 + (300 + 250) + (300 + 250).
  EXPECT_DOUBLE_EQ(extent, 1310);
  EXPECT_EQ(PaginateGroups(tally, settings, {}, 54, 1, heights, extent), 0);
  EXPECT_TRUE(heights.empty());
  EXPECT_EQ(extent, 0);
}

TEST_F(PaginateTest, PageHeightAndNameWidth) {
  AddRect(0, 0, 250, 400, testing::PlateSpec{"ＡＢ"});  // name 4 wide
  for (int i = 0; i < 4; ++i) AddRect(0, 0, 10, 10, testing::PlateSpec{"C"});
  GroupEach();
  std::vector<double> heights;
  double extent = 0;
  EXPECT_EQ(PaginateGroups(tally, settings, {0}, 54, 1, heights, extent), 1);
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_NEAR(heights[0], 930, 1e-9);
  EXPECT_DOUBLE_EQ(extent, 910);
  EXPECT_EQ(PaginateGroups(tally, settings, {1, 2, 3, 4, 0}, 2, 1, heights, extent), 3);
  // With the name in brackets only the bracketed part counts.
  Plate(0).PartName = "x<A>yyyyyyyy";
  settings.name_in_brackets = true;
  settings.name_brackets = " <> ";
  PaginateGroups(tally, settings, {0}, 54, 2, heights, extent);
  EXPECT_DOUBLE_EQ(extent, 2 * (210 + 300 + 250));
}

}  // namespace
}  // namespace zelvart
