// The generated drawings: every plate, hole and slot is found although every joint has a gap
// within the tolerance, and a whole run reproduces the generator's known answers.
#include "../../bench/plate_drawing_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tally/plate_size.h"
#include "tally_fixture.h"

namespace zelvart::tally_testing {
namespace {

TEST_F(TallyTest, GeneratedDrawingsLoseNoLoop) {
  for (const std::uint32_t seed : {1u, 7u, 42u}) {
    GeneratedDrawing g = GeneratePlateDrawing(150, seed);
    std::vector<std::int32_t> ids = g.ids;
    TallyResult r;
    TallyRunState s;
    ASSERT_EQ(RunTally(&g.doc, ids, settings, app, nullptr, r, requests, &s),
              TallyOutcome::kCompleted);
    EXPECT_EQ(r.PlateCount(), g.Records()) << seed;
    int outlines = 0;
    for (const PlateRecord& p : r.PlateTable) {
      EXPECT_GT(SummedAreaTerm(p), 0);
      EXPECT_LT(LargestLoopGap(p), 0.1);
      if (p.Colour == kOutline) ++outlines;
    }
    EXPECT_EQ(outlines, g.plates) << seed;
    // Only the texts are left over: every line and arc went into a loop.
    EXPECT_EQ(s.work_list_b.size(), s.text_ids.size()) << seed;
    EXPECT_GT(s.repair.replaced, 0);
  }
}

// True when two expected plates' names are the same once both are in full width.
bool SomeNameShared(const GeneratedDrawing& g) {
  std::set<std::string> seen;
  for (const ExpectedPlate& e : g.expected) {
    if (!e.name.empty() && !seen.insert(platform::ToFullWidth(e.name)).second) return true;
  }
  return false;
}

TEST_F(TallyTest, KnownAnswersOfTwoHundredPlates) {
  GeneratedDrawing g = GeneratePlateDrawing(200, 3, GeneratorOptions{.known_answers = true});
  // The drawing travels with its answers: the DXF file and the JSON list beside it.
  const std::string dxf = ::testing::TempDir() + "/known_plates.dxf";
  std::string error;
  ASSERT_TRUE(WriteGeneratedDrawing(g, dxf, &error)) << error;
  std::ifstream json_file(::testing::TempDir() + "/known_plates.json");
  std::stringstream json;
  json << json_file.rdbuf();
  EXPECT_EQ(json.str(), ExpectedPlatesJson(g));
  EXPECT_THAT(json.str(), ::testing::HasSubstr("\"size_a\": "));

  // The drawing holds what the test means to cover.
  int mirrored = 0, unnamed = 0, full_width = 0, multi = 0;
  for (const ExpectedPlate& e : g.expected) {
    if (e.mirrored) ++mirrored;
    if (e.name.empty()) ++unnamed;
    if (e.name != platform::ToHalfWidth(e.name)) ++full_width;
  }
  for (const std::vector<int>& row : g.expected_groups) {
    if (row.size() > 1) ++multi;
  }
  EXPECT_GT(mirrored, 5);
  EXPECT_GT(unnamed, 5);
  EXPECT_GT(full_width, 5);
  EXPECT_GT(multi, 10);
  ASSERT_TRUE(SomeNameShared(g));

  boxes.Expect("警告", "部品名が重複する", ui::Answer::kNo);
  std::vector<std::int32_t> ids = g.ids;
  TallyResult r;
  ASSERT_EQ(RunTally(&g.doc, ids, settings, app, nullptr, r, requests), TallyOutcome::kCompleted);
  ASSERT_EQ(r.PlateCount(), g.Records());

  // Each plate record is matched to its generated plate by the grid cell its centroid lies in.
  std::vector<int> plate_of(static_cast<std::size_t>(r.PlateCount()), -1);
  std::vector<int> found(g.expected.size(), 0);
  for (std::int32_t i = 0; i < r.PlateCount(); ++i) {
    if (!r.IsPlate(i, kOutline)) continue;
    ComputePlateSize(r, i);
    const PlateRecord& p = r.PlateTable[static_cast<std::size_t>(i)];
    const int k = g.PlateAt({p.CentroidX, p.CentroidY});
    ASSERT_GE(k, 0) << i;
    plate_of[static_cast<std::size_t>(i)] = k;
    ++found[static_cast<std::size_t>(k)];
    const ExpectedPlate& e = g.expected[static_cast<std::size_t>(k)];
    SCOPED_TRACE("plate " + std::to_string(k) + " record " + std::to_string(i));
    EXPECT_EQ(p.PartName, e.name);
    EXPECT_EQ(p.Material, e.material);
    EXPECT_EQ(p.Thickness, e.thickness);
    EXPECT_EQ(p.Quantity, e.count);
    EXPECT_EQ(static_cast<int>(p.HoleList.size()), e.holes);
    EXPECT_NEAR(p.SizeA, e.size_a, 0.01);
    EXPECT_NEAR(p.SizeB, e.size_b, 0.01);
  }
  for (std::size_t k = 0; k < found.size(); ++k) EXPECT_EQ(found[k], 1) << k;

  std::vector<std::vector<int>> groups;
  for (const std::vector<std::int32_t>& row : r.PartGroups) {
    std::vector<int> mapped;
    for (const std::int32_t i : row) mapped.push_back(plate_of[static_cast<std::size_t>(i)]);
    groups.push_back(mapped);
  }
  EXPECT_EQ(groups, g.expected_groups);
}

// The sketch notes (asked for by the sketch-sheet benchmark) leave the rest of the drawing as it
// was, so that the other benchmarks keep their figures: the same plates and groups, the same
// elements and one more text per noted plate, which the tally gives to that plate.
TEST_F(TallyTest, SketchNotesAddOneTextEachAndNothingElse) {
  const GeneratedDrawing plain =
      GeneratePlateDrawing(200, 1, GeneratorOptions{.known_answers = true});
  GeneratedDrawing noted =
      GeneratePlateDrawing(200, 1, GeneratorOptions{.known_answers = true, .sketch_notes = true});
  EXPECT_EQ(plain.sketch_plates, 0);
  EXPECT_GT(noted.sketch_plates, 20);
  EXPECT_EQ(ExpectedPlatesJson(noted), ExpectedPlatesJson(plain));
  ASSERT_EQ(noted.ids.size(), plain.ids.size() + static_cast<std::size_t>(noted.sketch_plates));
  boxes.Expect("警告", "部品名が重複する", ui::Answer::kNo);
  std::vector<std::int32_t> ids = noted.ids;
  TallyResult r;
  ASSERT_EQ(RunTally(&noted.doc, ids, settings, app, nullptr, r, requests),
            TallyOutcome::kCompleted);
  EXPECT_EQ(r.PlateCount(), noted.Records());
  std::set<std::int32_t> inner;
  for (const PlateRecord& p : r.PlateTable)
    inner.insert(p.InnerElementIds.begin(), p.InnerElementIds.end());
  int notes = 0;
  for (const std::int32_t id : noted.ids) {
    const engine::EngineElement* e = noted.doc.PeekElement(id);
    if (e == nullptr || e->Kind() != engine::kKindText || e->TextString() != "ｽｹｯﾁ") continue;
    ++notes;
    EXPECT_EQ(inner.count(id), 1u) << "a sketch note outside its plate";
  }
  EXPECT_EQ(notes, noted.sketch_plates);
  EXPECT_EQ(r.PartGroupCount(), static_cast<std::int32_t>(noted.expected_groups.size()));
}

}  // namespace
}  // namespace zelvart::tally_testing
