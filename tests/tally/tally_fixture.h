// Shared fixture of the tally tests: a drawing with its builder, the test settings, a headless
// application with strict scripted message boxes and a progress window that logs what it shows.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_builder.h"
#include "engine/document.h"
#include "tally/tally_geometry.h"
#include "tally/tally_progress.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::tally_testing {

// Logs "Open caption|bar|message", "Stage caption|bar", "Bar bar", "Message text", "Close".
class RecordingProgress : public TallyProgress {
 public:
  void Open(std::string_view caption, std::string_view bar, std::string_view message) override {
    Log("Open " + std::string(caption) + "|" + std::string(bar) + "|" + std::string(message));
  }
  void SetStage(std::string_view caption, std::string_view bar) override {
    Log("Stage " + std::string(caption) + "|" + std::string(bar));
  }
  void SetBar(std::string_view bar) override { Log("Bar " + std::string(bar)); }
  void SetMessage(std::string_view message) override { Log("Message " + std::string(message)); }
  void Close() override { Log("Close"); }

  std::vector<std::string> log;
  // Runs on every call (after logging), for tests that act while the run lets events run.
  std::function<void(const std::string&)> on_call;

 private:
  void Log(std::string entry) {
    log.push_back(entry);
    if (on_call) on_call(log.back());
  }
};

// Sum of the area terms of a record's items (positive for a counter-clockwise loop).
inline double SummedAreaTerm(const PlateRecord& r) {
  double sum = 0;
  for (const engine::EngineElement& e : r.Elements.Items()) sum += e.AreaTerm(0, 1);
  return sum;
}

// Largest distance from an item's end to the next item's start, round the loop.
inline double LargestLoopGap(const PlateRecord& r) {
  double gap = 0;
  const std::vector<engine::EngineElement>& items = r.Elements.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const engine::EngineElement& a = items[i];
    const engine::EngineElement& b = items[(i + 1) % items.size()];
    gap = std::max(gap, engine::Distance(a.EndPoint(), b.StartPoint()));
  }
  return gap;
}

// A record of the closed polygon through `v` (lines only), turned by `deg` about the origin, with
// its area and centroid.
inline PlateRecord LoopRecord(const std::vector<Vec2>& v, double deg = 0) {
  Placement place;
  place.angle_deg = deg;
  PlateRecord r;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 a = place.Apply(v[i]);
    const Vec2 b = place.Apply(v[(i + 1) % v.size()]);
    engine::EngineElement e;
    e.Define(a.x, a.y, b.x, b.y);
    r.Elements.Add(e);
  }
  const tally_internal::LoopMeasure m = tally_internal::LoopAreaAndCentroid(r.Elements);
  r.Area = std::fabs(m.area);
  r.CentroidX = m.centroid.x;
  r.CentroidY = m.centroid.y;
  return r;
}

class TallyTest : public ::testing::Test {
 protected:
  ~TallyTest() override { EXPECT_TRUE(boxes.Pending().empty()); }

  TallyOutcome Run() {
    std::vector<std::int32_t> ids = builder.ids();
    return RunTally(&doc, ids, settings, app, &progress, result, requests, &state);
  }
  const PlateRecord& Record(int i) const {
    return result.PlateTable.at(static_cast<std::size_t>(i));
  }

  engine::EngineDocument doc;
  DrawingBuilder builder{doc};
  TallySettings settings = TestSettings();
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App app{loop, boxes, dialogs};
  RecordingProgress progress;
  TallyResult result;
  TallyRequests requests;
  TallyRunState state;
};

}  // namespace zelvart::tally_testing
