// The benchmark drawings: every generated plate, hole and slot is found although every joint
// has a gap within the tolerance.
#include "../../bench/plate_drawing_generator.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zelvart::tally_testing
