// The page-block preview: the outline at the cursor for each page direction, the page
// boundaries, and the boxes round the recognised plates.
#include "commands/kukei_rubber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/document.h"
#include "engine/layers.h"
#include "engine/runtime/temp_collector.h"

namespace zelvart {
namespace {

// Draws the page-block preview into a collector and checks the items by position. Record makes a
// plate row, with parent -1 for none, and the page count and sizes reach the preview through named
// entries in args. DrawAt moves the preview to a cursor position, draws it and cuts the result
// into the outline, the page boundaries and the plate boxes, which is also the order of drawing.
// The corners p0 and p2 are read back from the same args afterwards.
PlateRecord Record(double x0, double y0, double x1, double y1, int colour, std::string name,
                   std::int32_t parent = -1) {
  PlateRecord p;
  p.MinX = x0;
  p.MinY = y0;
  p.MaxX = x1;
  p.MaxY = y1;
  p.Colour = colour;
  p.PartName = std::move(name);
  p.ParentIndex = parent;
  return p;
}

struct Drawn {
  std::vector<engine::TempItem> outline;  // six lines and the text
  std::vector<engine::TempItem> boundaries;
  std::vector<engine::TempItem> plates;
};

Drawn DrawAt(const PageBlockPreview& preview, engine::EngineDocument& doc,
             engine::EngineArgList& args, double x, double y) {
  // Update has to come first: it takes the cursor position, which Draw is not given.
  preview.Update(x, y, args);
  engine::TempCollector env;
  preview.Draw(doc, env, args);
  Drawn d;
  // Each recognised plate draws five items, its four sides and a text.
  const std::size_t plate_items = static_cast<std::size_t>(preview.PlateBoxCount()) * 5;
  const std::size_t n = env.items.size();
  d.outline.assign(env.items.begin(), env.items.begin() + 7);
  // The boundaries are whatever lies between the seven outline items and the plate boxes at the
  // end: with 9 items and no plates, items 7 and 8.
  d.boundaries.assign(env.items.begin() + 7, env.items.begin() + (n - plate_items));
  d.plates.assign(env.items.begin() + (n - plate_items), env.items.end());
  return d;
}

engine::Vec2 Start(const engine::TempItem& item) { return item.element.StartPoint(); }

TEST(PageBlockPreviewTest, OutlineFollowsTheCursorInEachPageDirection) {
  engine::EngineDocument doc;
  TallyResult tally;
  // With three pages 294 high, "上" stacks all of them above the cursor and "右" sets them side by
  // side, one page high. "下" keeps the first page above the cursor and hangs two below it, so for
  // a cursor at y = 200 the block runs from -388 to 494.
  struct Case {
    const char* direction;
    double below, above;  // extent of the outline below and above the cursor
  } const kCases[] = {{"上", 0, 3 * 294.0}, {"右", 0, 294.0}, {"下", 2 * 294.0, 294.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.direction);
    engine::EngineArgList args;
    const bool right = std::string(c.direction) == "右";
    args.SetItem("page", std::int32_t{3});
    // takasa is the height of the whole block and takasa2 that of one page, so the two are equal
    // only when the pages lie side by side. haba is the width of the whole block.
    args.SetItem("takasa", right ? 294.0 : 3 * 294.0);
    args.SetItem("takasa2", 294.0);
    args.SetItem("haba", right ? 3 * 209.9 : 209.9);
    PageBlockPreview preview(doc, args, c.direction, 3, tally);
    // The second position reuses the same preview and args, so corners left over from the first
    // would show up here.
    for (engine::Vec2 cursor : {engine::Vec2{100, 200}, engine::Vec2{-500, 40}}) {
      const Drawn d = DrawAt(preview, doc, args, cursor.x, cursor.y);
      ASSERT_EQ(d.outline.size(), 7u);
      EXPECT_DOUBLE_EQ(args.ItemDouble("p0x"), cursor.x);
      EXPECT_DOUBLE_EQ(args.ItemDouble("p0y"), cursor.y - c.below);
      EXPECT_DOUBLE_EQ(args.ItemDouble("p2y"), cursor.y + c.above);
      EXPECT_DOUBLE_EQ(args.ItemDouble("p2x"), cursor.x + (right ? 3 * 209.9 : 209.9));
      EXPECT_EQ(Start(d.outline[0]).x, cursor.x);
      EXPECT_EQ(d.outline[0].attrs.Colour(), kPreviewLineColour);
      EXPECT_EQ(d.outline[6].element.TextString(), kPlacementText);
      EXPECT_EQ(d.outline[6].attrs.Colour(), kPreviewTextColour);
      // Two boundaries, one page apart, across the block.
      ASSERT_EQ(d.boundaries.size(), 2u);
      for (int k = 0; k < 2; ++k) {
        const engine::Vec2 from = Start(d.boundaries[static_cast<std::size_t>(k)]);
        // Side by side, the boundaries are counted from the cursor's x. Stacked pages are counted
        // from the bottom of the block: for "下" at y = 200 they lie at -388 + 294 = -94 and at
        // 200, the cursor's own height.
        if (right) {
          EXPECT_NEAR(from.x, cursor.x + (k + 1) * 209.9, 1e-9);
        } else {
          EXPECT_NEAR(from.y, cursor.y - c.below + (k + 1) * 294.0, 1e-9);
        }
      }
    }
  }
}

TEST(PageBlockPreviewTest, OnePageOrNoPageCountDrawsNoBoundaries) {
  engine::EngineDocument doc;
  TallyResult tally;
  engine::EngineArgList one;
  one.SetItem("page", std::int32_t{1});
  one.SetItem("takasa", 294.0);
  one.SetItem("haba", 209.9);
  EXPECT_TRUE(
      DrawAt(PageBlockPreview(doc, one, "上", 3, tally), doc, one, 0, 0).boundaries.empty());
  engine::EngineArgList layout13;  // no "page"
  layout13.SetItem("takasa", 900.0);
  layout13.SetItem("haba", 400.0);
  const Drawn d = DrawAt(PageBlockPreview(doc, layout13, "下", 3, tally), doc, layout13, 0, 0);
  EXPECT_TRUE(d.boundaries.empty());
  // Without a page count only the boundaries are dropped; the outline still has its full width.
  EXPECT_DOUBLE_EQ(layout13.ItemDouble("p2x"), 400);
  // A direction of none of the three words: the outline has no extent.
  engine::EngineArgList none;
  const Drawn flat = DrawAt(PageBlockPreview(doc, none, "", 3, tally), doc, none, 5, 5);
  EXPECT_EQ(flat.outline[0].element.StartPoint(), flat.outline[0].element.EndPoint());
}

TEST(PageBlockPreviewTest, RecognisedPlatesGetABoxAndOthersNone) {
  engine::EngineDocument doc;
  TallyResult tally;
  // A box needs the outline colour given to the preview (3), no parent and a part name. Each of
  // the three middle records fails just one of these, which leaves G1 and G3.
  tally.PlateTable = {
      Record(0, 0, 60, 10, 3, "G1"),        // a plate: 62 x 12 box
      Record(10, 2, 20, 8, 5, "G1"),        // bolt-hole colour
      Record(100, 0, 160, 10, 3, "G2", 0),  // has a parent
      Record(200, 0, 260, 10, 3, ""),       // no part name
      Record(300, 0, 310, 100, 3, "G3"),    // narrow: text height by width
  };
  engine::EngineArgList args;
  PageBlockPreview preview(doc, args, "上", 3, tally);
  ASSERT_EQ(preview.PlateBoxCount(), 2);
  const Drawn d = DrawAt(preview, doc, args, 0, 0);
  ASSERT_EQ(d.plates.size(), 10u);
  // The box stands 1 outside the plate on every side, so 60 x 10 becomes 62 x 12, from (-1, -1) to
  // (61, 11). Item 2 starts at the corner opposite item 0.
  EXPECT_EQ(Start(d.plates[0]), (engine::Vec2{-1, -1}));
  EXPECT_EQ(Start(d.plates[2]), (engine::Vec2{61, 11}));
  const engine::EngineTextAttributes& text = d.plates[4].element.TextAttributes();
  EXPECT_EQ(d.plates[4].element.TextString(), kRecognisedText);
  EXPECT_DOUBLE_EQ(text.X(), 30);
  EXPECT_DOUBLE_EQ(text.Y(), 12);
  // In both boxes the text height is a seventh of the box width: 62 / 7 here, and 12 / 7 for the
  // narrow plate, whose box is 102 high.
  EXPECT_DOUBLE_EQ(text.Height(), 62.0 / 7);
  EXPECT_EQ(d.plates[4].attrs.Colour(), kPreviewTextColour);
  EXPECT_DOUBLE_EQ(d.plates[9].element.TextAttributes().Height(), 12.0 / 7);
  // Without the outline category no record has colour 0: no boxes.
  EXPECT_EQ(PageBlockPreview(doc, args, "上", 0, tally).PlateBoxCount(), 0);
}

TEST(PageBlockPreviewTest, SizesAreInSheetUnitsTimesTheDrawingScale) {
  engine::EngineDocument doc;
  engine::EngineLayerGroup group = doc.GetLayerGroup(0);
  group.SetScaleX(0.1);  // 1:10
  group.SetScaleY(0.1);
  ASSERT_TRUE(doc.UpdateLayerGroup(group));
  TallyResult tally;
  tally.PlateTable = {Record(0, 0, 600, 100, 3, "G1")};
  engine::EngineArgList args;
  args.SetItem("takasa", 294.0);
  args.SetItem("haba", 209.9);
  PageBlockPreview preview(doc, args, "上", 3, tally);
  const Drawn d = DrawAt(preview, doc, args, 0, 0);
  // Sheet sizes are divided by the layer scale: 294 / 0.1 = 2940, and the margin of 1 round a
  // plate becomes 10. The plate's own corners are already in drawing units and stay as they are.
  EXPECT_DOUBLE_EQ(args.ItemDouble("p2y"), 2940);
  EXPECT_DOUBLE_EQ(d.outline[6].element.TextAttributes().Height(), 200);
  EXPECT_EQ(Start(d.plates[0]), (engine::Vec2{-10, -10}));
}

}  // namespace
}  // namespace zelvart
