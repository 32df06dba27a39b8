// Tests of the row orders of plates.
#include "sheets/row_order.h"

#include <gtest/gtest.h>

#include "sheets_fixture.h"

namespace zelvart {
namespace {

TEST(NormaliseRowKeyTest, DigitRunsArePaddedAndEverythingIsFullWidth) {
  EXPECT_EQ(NormaliseRowKey("B2"), "Ｂ０００００００００２");
  EXPECT_EQ(NormaliseRowKey("B12"), "Ｂ００００００００１２");
  EXPECT_EQ(NormaliseRowKey("G-10"), "Ｇ－００００００００１０");
  EXPECT_EQ(NormaliseRowKey("A1"), NormaliseRowKey("A 1"));
  EXPECT_EQ(NormaliseRowKey("12345678901"), "２３４５６７８９０１");
  EXPECT_EQ(NormaliseRowKey("１2"), "００００００００１２");  // one run across both widths
  EXPECT_EQ(NormaliseRowKey("1 2"), NormaliseRowKey("1") + NormaliseRowKey("2"));
  EXPECT_EQ(NormaliseRowKey("ｶﾞ"), "カ゛");  // the sound mark stays a mark of its own
  EXPECT_EQ(NormaliseRowKey(""), "");
}

TEST(OrderGivenRowsTest, NaturalOrderOfTrimmedItems) {
  EXPECT_EQ(OrderGivenRows(" A10,A2 ,A1"), (std::vector<std::string>{"A1", "A2", "A10"}));
  EXPECT_EQ(OrderGivenRows("b,B,a"), (std::vector<std::string>{"a", "B", "b"}));
  EXPECT_TRUE(OrderGivenRows("").empty());
}

class RowOrderTest : public testing::SheetsTest {
 protected:
  std::int32_t Named(const std::string& name, double x = 0, double y = 0,
                     const std::string& material = "SS400", double thickness = 12) {
    testing::PlateSpec spec;
    spec.name = name;
    spec.material = material;
    spec.thickness = thickness;
    return AddRect(x, y, 100, 50, spec);
  }
};

TEST_F(RowOrderTest, EmptyTallyGivesEmptyOrders) {
  std::vector<std::int32_t> plated{7};
  EXPECT_TRUE(OrderRowsByName(tally, settings, &doc).empty());
  EXPECT_TRUE(OrderRowsByFields(tally, settings).empty());
  EXPECT_TRUE(OrderRowsWithPrefix(tally, settings, doc, plated).empty());
  EXPECT_TRUE(plated.empty());
  EXPECT_TRUE(OrderRowsByMaterial(tally, settings).empty());
  EXPECT_TRUE(OrderRowsByGroup(tally).empty());
  EXPECT_EQ(FindRowGroup(tally, 0), -1);
}

TEST_F(RowOrderTest, ByNameIsNaturalAndKeepsEqualNamesInGroupOrder) {
  Named("A10");
  Named("A2");
  Named("A1");
  Named("A2");
  Named("");     // no part name: left out
  Named("A 1");  // same key as A1
  const std::int32_t hole = Named("A0");
  Plate(hole).ParentIndex = 0;  // not a plate
  GroupEach();
  EXPECT_EQ(OrderRowsByName(tally, settings, &doc), (RowOrder{2, 5, 1, 3, 0}));
}

TEST_F(RowOrderTest, ByNameLayout13PrefixesTheCutMethod) {
  Named("10A");
  Named("B");
  Plate(0).CutMethodCode = "2";
  Plate(1).CutMethodCode = "3";
  GroupEach();
  settings.layout_number = 13;
  // The code sorts on its own: 2 / 10A before 3 / B (never one run 210 after 3B).
  EXPECT_EQ(OrderRowsByName(tally, settings, &doc), (RowOrder{0, 1}));
}

TEST_F(RowOrderTest, ByNameLayout5Option3PrefixesThePlatingKind) {
  Named("A");
  Named("B");
  AddInnerText(0, {10, 10}, "組立メッキ");
  GroupEach();
  settings.layout_number = 5;
  settings.layout_option = "3";
  EXPECT_EQ(OrderRowsByName(tally, settings, &doc), (RowOrder{1, 0}));  // kind 0 before kind 1
  // Names that begin with digits stay with their kind: B (0), then 12A and A (1), then 5A (2).
  Named("5A");
  Named("12A");
  AddInnerText(2, {10, 10}, "単品メッキ");
  AddInnerText(3, {10, 10}, "組立メッキ");
  tally.PartGroups.clear();
  GroupEach();
  EXPECT_EQ(OrderRowsByName(tally, settings, &doc), (RowOrder{1, 3, 0, 2}));
}

TEST_F(RowOrderTest, WithPrefixPutsPlatedFirstAndKLast) {
  Named("5A");
  Named("B");
  Named("CK");
  Named("Ck");
  Named("D");
  AddInnerText(0, {10, 10}, " ﾄﾞﾌﾞﾒｯｷ ");
  AddInnerText(3, {10, 10}, "note");
  AddInnerText(4, {10, 10}, "ドブメッキ");
  const std::int32_t gone = AddInnerText(2, {10, 10}, "ﾄﾞﾌﾞﾒｯｷ");
  doc.DeleteElement(gone);
  GroupEach();
  settings.plating_keywords = {"ドブ"};
  std::vector<std::int32_t> plated;
  // 5A and D are plated and come first; 5A stays with them (never one run 05 after 1B).
  EXPECT_EQ(OrderRowsWithPrefix(tally, settings, doc, plated), (RowOrder{0, 4, 1, 2, 3}));
  EXPECT_EQ(plated, (std::vector<std::int32_t>{0, 4}));
  settings.layout_number = 5;
  EXPECT_EQ(OrderRowsWithPrefix(tally, settings, doc, plated), (RowOrder{0, 4, 1, 3, 2}));
  // An empty keyword matches nothing; the other keywords of the list still do.
  settings.plating_keywords = {""};
  OrderRowsWithPrefix(tally, settings, doc, plated);
  EXPECT_EQ(plated, (std::vector<std::int32_t>{}));
  settings.plating_keywords = {"", "ドブ"};
  OrderRowsWithPrefix(tally, settings, doc, plated);
  EXPECT_EQ(plated, (std::vector<std::int32_t>{0, 4}));
}

TEST_F(RowOrderTest, MaterialOrderFollowsThinnestPlate) {
  Named("A", 0, 0, "SS400", 12);
  Named("B", 0, 0, "SN490B", 9);
  Named("C", 0, 0, "SS400", 6);
  Named("D", 0, 0, "SM490A", 9);
  GroupEach();
  EXPECT_EQ(BuildMaterialOrder(tally), (std::vector<std::string>{"SS400", "SN490B", "SM490A"}));
}

// Two materials longer than every part name stay apart: the material part of the key is as wide
// as the longest material, not the longest part name.
TEST_F(RowOrderTest, ByFieldsKeepsMaterialsApartWhateverThePartNames) {
  Named("B1", 0, 0, "SN490B", 12);
  Named("A1", 0, 0, "SN400B", 12);
  Named("A2", 0, 0, "SN490B", 12);
  Named("B2", 0, 0, "SN400B", 12);
  GroupEach();
  settings.mark_sort_by_name = true;
  EXPECT_EQ(OrderRowsByFields(tally, settings), (RowOrder{1, 3, 2, 0}));
  settings.mark_sort_by_name = false;
  Plate(1).Thickness = 6;  // SN400B now the first material by thickness
  Plate(3).Thickness = 6;
  EXPECT_EQ(OrderRowsByFields(tally, settings), (RowOrder{1, 3, 2, 0}));
  Plate(0).Thickness = 4.5;  // SN490B first; within it 4.5 before 12
  EXPECT_EQ(OrderRowsByFields(tally, settings), (RowOrder{0, 2, 1, 3}));
  // The customer exception of option "7" drops rank and thickness.
  settings.layout_option = "7";
  settings.option9_tooltip = kCustomerNameOrderTip;
  EXPECT_EQ(OrderRowsByFields(tally, settings), (RowOrder{1, 3, 2, 0}));
}

TEST_F(RowOrderTest, ByMaterial) {
  Named("B", 0, 0, "SS400", 12);
  Named("", 0, 0, "SN490B", 6);
  Named("A", 0, 0, "SN490B", 12);
  Named("C", 0, 0, "SS400", 9);
  GroupEach();
  EXPECT_EQ(OrderRowsByMaterial(tally, settings), (RowOrder{1, 3, 2, 0}));
  settings.mark_sort_by_name = true;
  EXPECT_EQ(OrderRowsByMaterial(tally, settings), (RowOrder{1, 2, 0, 3}));
  settings.by_material = true;  // empty names drop out; SN490B (6) first
  EXPECT_EQ(OrderRowsByMaterial(tally, settings), (RowOrder{2, 0, 3}));
  settings.mark_sort_by_name = false;
  EXPECT_EQ(OrderRowsByMaterial(tally, settings), (RowOrder{2, 3, 0}));
}

TEST_F(RowOrderTest, ByGroupListsRowsTopDownAndLeftToRight) {
  // Row at y 300: x 200, 0; row at y 150: x 100; row at y 0: x 300, 0.
  Named("", 200, 300);  // 0
  Named("", 300, 0);    // 1
  Named("", 100, 150);  // 2
  Named("", 0, 300);    // 3
  Named("", 0, 0);      // 4
  GroupEach();
  EXPECT_EQ(FindRowGroup(tally, 4), 2);
  EXPECT_EQ(FindRowGroup(tally, 2), 0);  // the first of equal gaps
  EXPECT_EQ(FindRowGroup(tally, 0), -1);
  EXPECT_EQ(OrderRowsByGroup(tally), (RowOrder{3, 0, 2, 4, 1}));
  // A plate whose bottom lies exactly on the top of another is not above it.
  Named("", 500, 50);  // its bottom edge on the top edge of plate 4
  Group({5});
  EXPECT_EQ(Plate(5).MinY, Plate(4).MaxY);
  EXPECT_EQ(FindRowGroup(tally, 4), 2);
}

}  // namespace
}  // namespace zelvart
