// The page legend: which line a material gives, once per page, and where the lines are drawn.
#include "sheets/layouts/material_legend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using Lines = std::vector<std::string>;

// Full-width letters and a label before the colon still lead to the grade's own line. A text that
// is blank or only spaces adds no line at all, not even the remark line.
TEST(PageLegendTest, TheLineFollowsTheGradeTheSymbolShows) {
  struct Case {
    const char* material;
    Lines lines;
  } cases[] = {
      {"SS400", {"無印-SS400"}},
      {"ＳＭ４９０Ａ", {"○印-SM490A"}},  // the symbol is a circle, so is the legend's mark
      {"材質：SM490A", {"○印-SM490A"}},
      {"SN490B", {"□印-SN490B"}},
      {"SN400B", {"△印-SN400B"}},
      {"SN490C", {"◇印-SN490C"}},
      {"SN490B-X", {"※印-備考欄による"}},  // no symbol: the row shows "※"
      {"SN400A", {"※印-備考欄による"}},
      {"SS490", {"※印-備考欄による"}},
      {"  ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // A legend gathers lines across calls to Add, so a new one per case keeps earlier materials
    // out of the comparison.
    PageLegend legend(kSymbolLegendLines);
    legend.Add(c.material);
    EXPECT_EQ(legend.Lines(), c.lines) << c.material;
  }
}

TEST(PageLegendTest, EachLineOnceInTheOrderOfFirstUse) {
  PageLegend legend(kSymbolLegendLines);
  // Six adds leave three lines: "M:SM490A" repeats the first, SS490 and SN400A share the remark
  // line, and the second SS400 is already listed.
  for (const char* m : {"SM490A", "SS400", "M:SM490A", "SS490", "SN400A", "SS400"}) legend.Add(m);
  EXPECT_EQ(legend.Lines(), (Lines{"○印-SM490A", "無印-SS400", "※印-備考欄による"}));
}

class PageLegendDrawTest : public testing::SketchTest {};

// Offsets and text height scale before the origin is added: x is 1000 + 10 × 2 = 1020, y is 500 +
// 20 × 2 = 540, then 500 + 15 × 2 = 530, and height 3 becomes 6.
TEST_F(PageLegendDrawTest, LinesGoToAnchorsFromThirtyAndTheListEmpties) {
  std::array<ColumnAnchor, 100> anchors{};
  anchors[30] = ColumnAnchor{10, 20, 3, 0.8, 0, 1, 7};
  anchors[31] = ColumnAnchor{10, 15, 3, 0.8, 0, 1, 7};
  PageLegend legend(kSymbolLegendLines);
  legend.Add("SS400");
  legend.Add("SM490A");
  std::vector<std::string> beside;
  const std::int32_t before = doc.ElementCount();
  // The callback gets the scaled sheet point but the unscaled anchor, hence 540 beside 20.
  legend.Draw(anchors, 1000, 500, 2,
              [&](const std::string& line, const ColumnAnchor& a, double x, double y) {
                beside.push_back(line + " " + std::to_string(static_cast<int>(x)) + "," +
                                 std::to_string(static_cast<int>(y)) + " " +
                                 std::to_string(static_cast<int>(a.Y)));
              });
  EXPECT_EQ(DrawnSince(before),
            (Lines{"T 無印-SS400 1020,540 0 6 0.8 0 1", "T ○印-SM490A 1020,530 0 6 0.8 0 1"}));
  EXPECT_EQ(beside, (Lines{"無印-SS400 1020,540 20", "○印-SM490A 1020,530 15"}));
  // Draw clears the list, so lines already drawn do not return when the same legend is used again.
  EXPECT_TRUE(legend.Lines().empty());
  const std::int32_t after = doc.ElementCount();
  legend.Draw(anchors, 0, 0, 1);  // an empty list draws nothing
  EXPECT_EQ(doc.ElementCount(), after);
}

}  // namespace
}  // namespace zelvart
