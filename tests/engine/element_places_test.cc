// The drawing's places: what an area query finds is what a walk over every element finds,
// through additions, moves, deletions, undo, redo and released history, and the area marking
// built on it signs the same elements as a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/constants.h"
#include "engine/document.h"

namespace zelvart::engine {
namespace {

// A drawing of every kind at many sizes: small parts on a grid, long rules, texts, free curves,
// far-off and enormous elements, and elements piled on one spot.
class PlacesDrawing {
 public:
  explicit PlacesDrawing(std::uint32_t seed) : rng_(seed) {}

  EngineElement Random() {
    EngineElement el;
    const double x = Uniform(-2000, 2000), y = Uniform(-2000, 2000);
    switch (Pick(9)) {
      case 0:
        el.Define(x, y);
        break;
      case 1: {
        const double len = std::pow(10.0, Uniform(-2, 3.5));
        const double a = Uniform(0, 2 * kPi);
        el.Define(x, y, x + len * std::cos(a), y + len * std::sin(a));
        break;
      }
      case 2:
        el.Define(x, y, std::pow(10.0, Uniform(-1, 3)), Uniform(0, 2 * kPi), Uniform(0.1, 2 * kPi));
        break;
      case 3:
        el.Define(x, y, Uniform(1, 300), Uniform(1, 100), Uniform(0, kPi), 0.0, 2 * kPi);
        break;
      case 4: {
        EngineTextAttributes t;
        t.SetX(x);
        t.SetY(y);
        t.SetHeight(std::pow(10.0, Uniform(-1, 2.5)));
        t.SetAngle(Uniform(0, 2 * kPi));
        el.Define(t, Pick(2) ? "板厚 PL-12" : "A", 1);
        break;
      }
      case 5: {
        EngineSplineData s;
        s.fit_points = {{x, y}, {x + 40, y + 90}, {x + 120, y - 60}, {x + 200, y + 10}};
        el.DefineSpline(s);
        break;
      }
      case 6:  // piled on one spot
        el.Define(77.0, 77.0, 78.0 + Pick(3), 79.0);
        break;
      case 7:  // far off
        el.Define(1e9 + x, -1e9 + y, 1e9 + x + 5, -1e9 + y + 5);
        break;
      default:  // enormous
        el.Define(-1e14, y, 1e14, y + Uniform(-1, 1));
        break;
    }
    return el;
  }
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng_); }

 private:
  std::mt19937 rng_;
};

// Queries of every shape: a pick's box, rows, a page, everything, nothing, far out, degenerate.
const EngineBox kQueries[] = {
    {{76.5, 76.5}, {77.5, 77.5}},
    {{-3, -3}, {3, 3}},
    {{-2000, 100}, {2000, 160}},
    {{-500, -800}, {300, -100}},
    {{0, 0}, {0, 0}},
    {{-1e15, -1e15}, {1e15, 1e15}},
    {{5000, 5000}, {6000, 6000}},
    {{1e9 - 2000, -1e9 - 2000}, {1e9, -1e9}},
    {{1500, -2100}, {2100, 2100}},
    {{-std::numeric_limits<double>::infinity(), 10}, {std::numeric_limits<double>::infinity(), 11}},
};

// Live ids whose extents meet the box, by a walk over every element.
std::vector<std::int32_t> Walk(const EngineDocument& doc, const EngineBox& box) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const std::optional<EngineBox> e = doc.PeekElement(id)->Extents();
    if (e && e->Overlaps(box)) ids.push_back(id);
  }
  return ids;
}

// The same through the places: candidates ascending, live, each once, tested as callers do.
std::vector<std::int32_t> Near(const EngineDocument& doc, const EngineBox& box) {
  std::vector<std::int32_t> candidates;
  doc.ElementsNear(box, candidates);
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
  EXPECT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
  std::vector<std::int32_t> ids;
  for (std::int32_t id : candidates) {
    EXPECT_TRUE(doc.IsElementAlive(id)) << id;
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    const std::optional<EngineBox> e = el->Extents();
    if (e && e->Overlaps(box)) ids.push_back(id);
  }
  return ids;
}

void ExpectQueriesMatchWalk(const EngineDocument& doc, const std::string& when) {
  for (const EngineBox& q : kQueries) {
    EXPECT_EQ(Near(doc, q), Walk(doc, q))
        << when << ": query " << q.min.x << "," << q.min.y << " - " << q.max.x << "," << q.max.y;
  }
  EXPECT_EQ(doc.CheckElementPlaces(), "") << when;
}

// Every edit the drawing knows, in small steps (the places catch up one by one) and in large
// ones (they are built anew), with undo, redo, a dropped redo and a cleared history.
TEST(ElementPlaces, QueriesFindWhatAWalkFindsThroughEveryChange) {
  for (const int batch : {7, 3000}) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    PlacesDrawing gen(static_cast<std::uint32_t>(batch));
    EngineDocument doc;
    const EngineAttributes attrs(0, 1, 1, 1);
    ExpectQueriesMatchWalk(doc, "empty");
    for (int i = 0; i < 4000; ++i) {
      doc.AddElement(gen.Random(), attrs);
      if (i % batch == 0) ExpectQueriesMatchWalk(doc, "adding");
    }
    doc.CommitEdit();
    ExpectQueriesMatchWalk(doc, "added");

    auto moved = [&](std::int32_t id) {
      EngineElement el = *doc.GetElement(id);
      return el.Transformed(
          EngineMatrix(1, 0, gen.Uniform(-3000, 3000), 0, 1, gen.Uniform(-50, 50)));
    };
    for (int i = 0; i < 3000; ++i) {
      const auto id = static_cast<std::int32_t>(1 + gen.Pick(doc.ElementCount()));
      if (!doc.IsElementAlive(id)) continue;
      if (i % 3 == 0) {
        doc.DeleteElement(id);
      } else if (i % 3 == 1) {
        doc.ReplaceGeometry(id, moved(id));
      } else {
        doc.ReplaceElement(id, gen.Random(), attrs);
      }
      if (i % batch == 0) ExpectQueriesMatchWalk(doc, "editing");
    }
    doc.CommitEdit();
    ExpectQueriesMatchWalk(doc, "edited");
    doc.Undo();
    ExpectQueriesMatchWalk(doc, "undone");
    doc.Redo();
    ExpectQueriesMatchWalk(doc, "redone");
    doc.Undo();
    doc.Undo();
    ExpectQueriesMatchWalk(doc, "all undone");
    doc.Redo();
    doc.AddElement(gen.Random(), attrs);  // drops the redo: its slots are released
    ExpectQueriesMatchWalk(doc, "redo dropped");
    doc.CommitEdit();
    doc.ClearUndoHistory();
    ExpectQueriesMatchWalk(doc, "history cleared");
    const EngineDocument copy = doc;
    ExpectQueriesMatchWalk(copy, "copied");
  }
}

// An element too large for the cells (beyond float) is a candidate of every query; one far
// out is found where it lies; a query that is not a number takes every element.
TEST(ElementPlaces, ElementsBeyondFloatAndQueriesWithoutNumbers) {
  EngineDocument doc;
  const EngineAttributes attrs(0, 1, 1, 1);
  EngineElement el;
  el.Define(0.0, 0.0, 10.0, 10.0);
  const std::int32_t line = doc.AddElement(el, attrs);
  el.Define(-1e300, 3.0, 1e300, 3.0);
  const std::int32_t endless = doc.AddElement(el, attrs);
  el.Define(1e300, 1e300);
  const std::int32_t far = doc.AddElement(el, attrs);
  std::vector<std::int32_t> ids;
  doc.ElementsNear({{500, 500}, {501, 501}}, ids);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{endless}));
  doc.ElementsNear({{-1, 2}, {1, 4}}, ids);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{line, endless}));
  doc.ElementsNear({{1e299, 1e299}, {1e301, 1e301}}, ids);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{endless, far}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  doc.ElementsNear({{nan, 0}, {1, 1}}, ids);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{line, endless, far}));
  doc.DeleteElement(endless);
  doc.ElementsNear({{500, 500}, {501, 501}}, ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(doc.CheckElementPlaces(), "");
}

// The area marking through the places signs what a walk testing every element signs: fences
// and polygons over the generated drawing, after edits; clearing and gathering a sign see
// every signed element, and a deleted or undone one no more.
TEST(ElementPlaces, AreaMarkingSignsWhatAWalkSigns) {
  PlacesDrawing gen(5);
  EngineDocument doc;
  const EngineAttributes attrs(0, 1, 1, 1);
  for (int i = 0; i < 3000; ++i) doc.AddElement(gen.Random(), attrs);
  doc.CommitEdit();
  for (int i = 0; i < 500; ++i) {
    const auto id = static_cast<std::int32_t>(1 + gen.Pick(doc.ElementCount()));
    doc.ReplaceElement(id, gen.Random(), attrs);
  }
  const std::vector<std::vector<Vec2>> areas = {
      {{-2000, 120}, {2000, 120}},                           // fence across
      {{76, 76}, {80, 80}},                                  // fence through the pile
      {{-600, -600}, {600, -600}, {600, 600}, {-600, 600}},  // window
      {{0, 0}, {1500, 0}, {0, 1500}},                        // triangle
      {{-3e14, -3e3}, {3e14, -3e3}, {3e14, 3e3}, {-3e14, 3e3}},
  };
  for (const std::int32_t mask : {kKindMaskAll, 0x02 | 0x10}) {
    for (const auto& area : areas) {
      doc.AllClearEntySign(3);
      const std::int32_t marked = doc.SignEntysInArea(area, 3, true, mask);
      std::vector<std::int32_t> walk;
      for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
        const EngineElement& el = *doc.PeekElement(id);
        if (!((mask >> (el.Kind() - 1)) & 1)) continue;
        if (area.size() == 2 ? ElementMeetsSegment(el, area[0], area[1])
                             : ElementInsidePolygon(el, area)) {
          walk.push_back(id);
        }
      }
      EXPECT_EQ(doc.GatherSignedEntys(3).Ids(), walk) << area.size() << " points";
      EXPECT_EQ(marked, static_cast<std::int32_t>(walk.size()));
    }
  }
  // The last marking's elements: one deleted and undone comes back without its sign; clearing
  // leaves none.
  const std::vector<std::int32_t> signed_ids = doc.GatherSignedEntys(3).Ids();
  ASSERT_FALSE(signed_ids.empty());
  doc.CommitEdit();
  doc.DeleteElement(signed_ids[0]);
  doc.Undo();
  ASSERT_TRUE(doc.IsElementAlive(signed_ids[0]));
  const std::vector<std::int32_t> after = doc.GatherSignedEntys(3).Ids();
  EXPECT_EQ(after, std::vector<std::int32_t>(signed_ids.begin() + 1, signed_ids.end()));
  EXPECT_TRUE(doc.SetEntySign(signed_ids[0], 3, true));
  EXPECT_EQ(doc.GatherSignedEntys(3).Ids(), signed_ids);
  doc.AllClearEntySign(3);
  EXPECT_TRUE(doc.GatherSignedEntys(3).Ids().empty());
  for (std::int32_t id : signed_ids) EXPECT_FALSE(doc.GetEntySign(id, 3));
}

// A session of sheets drawn, marked, undone and dropped by the next edit: what the places and
// the per-sign lists keep follows the live elements, not every id ever handed out (the undone
// sheets' ids stay dead for good).
TEST(ElementPlaces, KeepWhatTheLiveElementsNeedThroughASessionOfRounds) {
  PlacesDrawing gen(11);
  EngineDocument doc;
  const EngineAttributes attrs(0, 1, 1, 1);
  for (int i = 0; i < 2000; ++i) doc.AddElement(gen.Random(), attrs);
  doc.CommitEdit();
  std::vector<std::int32_t> ids;
  std::size_t first_places = 0, first_signs = 0;
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    // An edit of the drawing (dropping the redo of the last sheet), then the sheet, marked with
    // a sign no one gathers.
    const auto id = static_cast<std::int32_t>(1 + gen.Pick(2000));
    doc.ReplaceElement(id, gen.Random(), attrs);
    doc.CommitEdit();
    for (int i = 0; i < 8192; ++i) {
      const std::int32_t added = doc.AddElement(gen.Random(), attrs);
      doc.SetEntySign(added, 5, true);
    }
    doc.CommitEdit();
    doc.ElementsNear({{-10, -10}, {10, 10}}, ids);
    doc.Undo();
    doc.ElementsNear({{-10, -10}, {10, 10}}, ids);
    if (round == 0) {
      first_places = doc.ElementPlacesBytes();
      first_signs = doc.SignListsBytes();
    }
  }
  ASSERT_GT(doc.ElementCount(), kRounds * 8192);
  EXPECT_EQ(doc.LiveElementCount(), 2000);
  EXPECT_EQ(doc.CheckElementPlaces(), "");
  EXPECT_LE(doc.ElementPlacesBytes(), first_places + first_places / 2)
      << "after the first round " << first_places;
  // A list holds at most two ids a live element before it is sorted out, and its room at most
  // twice that.
  EXPECT_LE(doc.SignListsBytes(), 4 * sizeof(std::int32_t) * (2000 + 8192))
      << "after the first round " << first_signs;
  EXPECT_TRUE(doc.GatherSignedEntys(5).Ids().empty());
}

}  // namespace
}  // namespace zelvart::engine
