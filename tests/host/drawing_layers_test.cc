// Tests of the layer and layer-group operations and the drawing scale.
#include "host/drawing_layers.h"

#include <gtest/gtest.h>

#include "host/host_test_env.h"

namespace zelvart {
namespace {

using testing::HostTest;

class DrawingLayersTest : public HostTest {};

TEST_F(DrawingLayersTest, ExistingLayerIsTakenWithoutTouchingItsGroupNewLayerJoinsCurrentGroup) {
  engine::EngineDocument& doc = NewDrawing();
  int other_group = doc.AddLayerGroup("図枠");
  int kept = doc.AddLayer("寸法");  // in group 1
  doc.SelectLayerGroup(other_group);

  SetCurrentLayer(doc, "寸法");
  EXPECT_EQ(Globals().CurrentLayerIndex, kept);
  EXPECT_EQ(doc.LayerGroupOf(kept), 1);

  SetCurrentLayer(doc, "表");
  int added = Globals().CurrentLayerIndex;
  EXPECT_EQ(doc.GetLayerName(added), "表");
  EXPECT_EQ(doc.LayerGroupOf(added), other_group);
  EXPECT_EQ(TargetLayer(doc), added);

  SetCurrentLayer(doc, "");  // changes nothing
  EXPECT_EQ(Globals().CurrentLayerIndex, added);
  Globals().CurrentLayerIndex = 0;
  EXPECT_EQ(TargetLayer(doc), doc.CurrentLayer());
}

TEST_F(DrawingLayersTest, RefusedLayerShowsTheMessageAndKeepsTheTarget) {
  engine::EngineDocument& doc = NewDrawing();
  SetCurrentLayer(doc, "A");
  int target = Globals().CurrentLayerIndex;
  while (doc.AddLayer("x" + std::to_string(doc.LayerCount())) != 0) {
  }
  boxes.Expect("", "画層設定に失敗しました", ui::Answer::kOk);
  SetCurrentLayer(doc, "満杯");
  EXPECT_EQ(Globals().CurrentLayerIndex, target);
}

// A sheet run asks for its layers again and again: in one scope a full drawing says so once; the
// next run says it again.
TEST_F(DrawingLayersTest, InOneScopeARefusedLayerIsReportedOnce) {
  engine::EngineDocument& doc = NewDrawing();
  while (doc.AddLayer("x" + std::to_string(doc.LayerCount())) != 0) {
  }
  for (int run = 0; run < 2; ++run) {
    boxes.Expect("", "画層設定に失敗しました", ui::Answer::kOk);
    const LayerMessageOnce once;
    {
      const LayerMessageOnce inner;  // a routine of the run holding its own
      SetCurrentLayer(doc, "M2-0");
    }
    SetCurrentLayer(doc, "M2-1");
    SetCurrentLayer(doc, "M2-0");
    EXPECT_TRUE(boxes.Pending().empty());
  }
  EXPECT_EQ(boxes.Log().size(), 2u);
  EXPECT_EQ(doc.LayerCount(), engine::EngineDocument::kMaxLayers);
}

TEST_F(DrawingLayersTest, LayerNamesCompareExactly) {
  engine::EngineDocument& doc = NewDrawing();
  doc.AddLayer("Frame");
  doc.AddLayer("frame");
  EXPECT_EQ(FindLayer(doc, "frame"), 3);
  EXPECT_TRUE(LayerExists(doc, "Frame"));
  EXPECT_FALSE(LayerExists(doc, "FRAME"));
  EXPECT_EQ(FindLayer(doc, "FRAME"), 0);
}

TEST_F(DrawingLayersTest, LayerGroupsByNameAndScale) {
  engine::EngineDocument& doc = NewDrawing();
  doc.AddLayerGroup("A3");
  doc.AddLayerGroup("A3");
  EXPECT_EQ(LayerGroupIndex(doc, "A3"), 2);  // the first of that name
  EXPECT_EQ(LayerGroupIndex(doc, "a3"), 0);
  EXPECT_EQ(SelectLayerGroupByName(doc, "A3"), 2);
  EXPECT_EQ(doc.CurrentLayerGroup(), 2);
  EXPECT_EQ(SelectLayerGroupByName(doc, "none"), 0);
  EXPECT_EQ(doc.CurrentLayerGroup(), 2);

  EXPECT_DOUBLE_EQ(DrawingScale(doc), 1.0);
  SetLayerGroupScale(doc, "A3", 50, 25);
  EXPECT_DOUBLE_EQ(doc.GetLayerGroup(2).ScaleX(), 1.0 / 50);
  EXPECT_DOUBLE_EQ(doc.GetLayerGroup(2).ScaleY(), 1.0 / 25);
  EXPECT_DOUBLE_EQ(DrawingScale(doc), 50);
  EXPECT_DOUBLE_EQ(doc.GetLayerGroup(1).ScaleX(), 1.0);  // only the current group

  SetLayerGroupScale(doc, "A3", 0, 10);  // no usable scale: unchanged
  EXPECT_DOUBLE_EQ(DrawingScale(doc), 50);
}

}  // namespace
}  // namespace zelvart
