// The shown record against a plain model of its rules, over enough elements of two drawings
// that its index grows, collides and takes entries out from the middle of runs of neighbours,
// with elements shown one by one and a window's worth at once.
#include "engine/runtime/shown_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/document.h"

namespace zelvart::engine {
namespace {

// The rules as written, with a linear search: an element once, restyled in place, taken out by
// style 1 with the last entry in its place, markers appended, a closed drawing's entries gone.
class Model {
 public:
  void ShowElement(EngineDocument& doc, std::int32_t id, int style) {
    const auto at = std::find_if(entries_.begin(), entries_.end(), [&](const ShownEntry& e) {
      return e.kind == ShownEntry::Kind::kElement && e.doc == &doc && e.id == id;
    });
    if (at == entries_.end()) {
      if (style != 1) entries_.push_back(ShownEntry{&doc, id, style});
      return;
    }
    if (style != 1) {
      at->style = style;
      return;
    }
    *at = entries_.back();
    entries_.pop_back();
  }
  void ShowMarker(EngineDocument& doc, int kind, double x) {
    ShownEntry e;
    e.kind = ShownEntry::Kind::kMarker;
    e.doc = &doc;
    e.marker_kind = kind;
    e.x = x;
    entries_.push_back(e);
  }
  void DropDrawing(const EngineDocument* doc) {
    std::erase_if(entries_, [&](const ShownEntry& e) { return e.doc == doc; });
  }
  const std::vector<ShownEntry>& Entries() const { return entries_; }

 private:
  std::vector<ShownEntry> entries_;
};

void ExpectSame(const ShownRecord& record, const Model& model, EngineDocument* docs[2],
                std::int32_t max_id) {
  ASSERT_EQ(record.Entries(), model.Entries());
  for (int d = 0; d < 2; ++d) {
    for (std::int32_t id = 1; id <= max_id; ++id) {
      const ShownEntry* found = record.FindElement(docs[d], id);
      const auto listed =
          std::find_if(model.Entries().begin(), model.Entries().end(), [&](const ShownEntry& e) {
            return e.kind == ShownEntry::Kind::kElement && e.doc == docs[d] && e.id == id;
          });
      if (listed == model.Entries().end()) {
        ASSERT_EQ(found, nullptr) << "drawing " << d << " id " << id;
      } else {
        ASSERT_NE(found, nullptr) << "drawing " << d << " id " << id;
        ASSERT_EQ(*found, *listed) << "drawing " << d << " id " << id;
      }
    }
  }
}

TEST(ShownRecordTest, FollowsItsRulesThroughGrowthRemovalsAndAClosedDrawing) {
  EngineDocument first, second;
  EngineDocument* docs[2] = {&first, &second};
  constexpr std::int32_t kIds = 3000;
  ShownRecord record;
  Model model;
  std::mt19937 random(75);
  auto step = [&](int style_count, bool windows) {
    EngineDocument& doc = *docs[random() % 2];
    const auto id = static_cast<std::int32_t>(1 + random() % kIds);
    const std::uint64_t revision = record.Revision();
    if (windows) {
      // A run of ids, some of them shown already, in one call.
      std::vector<std::int32_t> ids;
      const std::size_t count = random() % 600;
      for (std::int32_t i = id; i <= kIds && ids.size() < count; i += 1 + random() % 3) {
        ids.push_back(i);
      }
      const int style = static_cast<int>(random() % style_count);
      record.ShowElements(doc, ids, style);
      for (std::int32_t i : ids) model.ShowElement(doc, i, style);
      if (!ids.empty()) {
        EXPECT_GT(record.Revision(), revision);
      }
      return;
    }
    if (random() % 50 == 0) {
      record.ShowMarker(doc, 1001, id, 0, 0);
      model.ShowMarker(doc, 1001, id);
      return;
    }
    const int style = static_cast<int>(random() % style_count);  // 0, 1 or 2
    record.ShowElement(doc, id, style);
    model.ShowElement(doc, id, style);
    EXPECT_GT(record.Revision(), revision);
  };
  struct Phase {
    const char* what;
    int steps;
    int styles;  // 2: styles 0 and 1 only, 3: 0 to 2
    bool windows;
  };
  const Phase kPhases[] = {{"mostly shown, the index grows", 6000, 3, false},
                           {"as many taken out as shown", 6000, 2, false},
                           {"shown and restyled again", 4000, 3, false},
                           {"windows shown, restyled and taken out at once", 60, 3, true},
                           {"one by one among them", 2000, 3, false}};
  for (const Phase& phase : kPhases) {
    SCOPED_TRACE(phase.what);
    for (int i = 0; i < phase.steps; ++i) step(phase.styles, phase.windows);
    ExpectSame(record, model, docs, kIds);
  }
  {
    SCOPED_TRACE("the second drawing closes; the first one's elements are found where they stand");
    record.DropDrawing(&second);
    model.DropDrawing(&second);
    ExpectSame(record, model, docs, kIds);
    for (int i = 0; i < 2000; ++i) step(3, i % 100 == 0);
    ExpectSame(record, model, docs, kIds);
  }
  {
    SCOPED_TRACE("cleared: nothing is found, and it fills again");
    record.Clear();
    model = Model();
    ExpectSame(record, model, docs, kIds);
    for (int i = 0; i < 500; ++i) step(3, i % 50 == 0);
    ExpectSame(record, model, docs, kIds);
  }
}

}  // namespace
}  // namespace zelvart::engine
