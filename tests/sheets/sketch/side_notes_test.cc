// Arrow-linked notes sorted by the sides of a rectangular plate, and the side-dimension pick.
#include "sheets/sketch/side_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/constants.h"
#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using testing::From;
using testing::Vec2;

// The tests build plates in a document and check two functions on them. MatchNotesToSides sorts
// arrow notes by comparing each text's direction with the longer side of a rectangle, and gives
// back a note and its marks for each of the two directions. PickSideDimension chooses between two
// candidate lengths by measuring the plate's outline from a reference line, and gives 0 when
// neither fits.
class SideNotesTest : public testing::SketchTest {};

struct SideCase {
  const char* caption;
  std::vector<Vec2> outline;
  std::vector<std::pair<double, int>> notes;  // (text direction, barbs), text "N<k>"
  // Filled by position in the cases: cross note, cross marks, along note, along marks.
  SideNotes expected;
};

TEST_F(SideNotesTest, NotesBySides) {
  const std::vector<Vec2> short_side_first{{300, 0}, {300, 100}, {0, 100}, {0, 0}};
  const std::vector<Vec2> base_at_zero{{0, 0}, {300, 0}, {300, 100}, {0, 100}};
  // Directions are compared modulo 180 degrees with a small tolerance: 179.5 and 359.5 are both
  // half a degree off a base at 0 and count as along, while 2 degrees is already across.
  const std::vector<SideCase> cases = {
      {"along the longer side, and across it",
       short_side_first,
       {{0, 1}, {90, 2}},
       {"N1", "2", "N0", "1"}},
      {"179.5 degrees is along, 2 degrees across",
       base_at_zero,
       {{179.5, 1}, {2, 1}},
       {"N1", "1", "N0", "1"}},
      {"359.5 degrees against a base at 0 is along",
       base_at_zero,
       {{359.5, 2}},
       {"", "", "N0", "2"}},
      {"a corner of 89.9 degrees is no rectangle",
       {{0, 0}, {300, 0}, {300 + 100 * std::cos(89.9 * engine::kPi / 180), 100}, {0, 100}},
       {{0, 1}},
       {}},
      {"an L-shape", {{0, 0}, {300, 0}, {300, 50}, {50, 50}, {50, 100}, {0, 100}}, {{0, 1}}, {}},
      {"no notes", base_at_zero, {}, {}},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = AddPolygon(c.outline);
    std::vector<ArrowNote> notes;
    for (std::size_t k = 0; k < c.notes.size(); ++k) {
      const std::int32_t id =
          AddTurnedInnerText(p, {50, 50}, "N" + std::to_string(k), c.notes[k].first);
      notes.push_back({id, c.notes[k].second});
    }
    const SideNotes got = MatchNotesToSides(doc, Plate(p), notes);
    EXPECT_EQ(got.cross_note, c.expected.cross_note);
    EXPECT_EQ(got.cross_marks, c.expected.cross_marks);
    EXPECT_EQ(got.along_note, c.expected.along_note);
    EXPECT_EQ(got.along_marks, c.expected.along_marks);
  }
}

TEST_F(SideNotesTest, MarksOfOneTextGatherAndSeparatorsStayInTheNote) {
  const std::int32_t p = AddPolygon({{0, 0}, {300, 0}, {300, 100}, {0, 100}});
  const std::int32_t a = AddTurnedInnerText(p, {50, 50}, "A,$&!", 90);
  const std::int32_t b = AddTurnedInnerText(p, {80, 50}, "B", 0);
  // The two entries for a, with 2 barbs and then 1, give one note whose marks are joined in list
  // order as "21", not added up to 3.
  const std::vector<ArrowNote> notes = {{a, 2}, {b, 1}, {a, 1}};
  const SideNotes got = MatchNotesToSides(doc, Plate(p), notes);
  EXPECT_EQ(got.cross_note, "A,$&!");
  EXPECT_EQ(got.cross_marks, "21");
  EXPECT_EQ(got.along_note, "B");
  EXPECT_EQ(got.along_marks, "1");
  // A note deleted since the tally is skipped.
  doc.DeleteElement(a);
  EXPECT_EQ(MatchNotesToSides(doc, Plate(p), notes).cross_note, "");
}

TEST_F(SideNotesTest, SideDimension) {
  const std::int32_t p = AddPolygon({{0, 0}, {200, 0}, {200, 80}, {180, 100}, {0, 100}});
  engine::EngineElement reference;
  reference.Define(0, 60, 200, 60);
  struct Pick {
    double c1, c2, expected;
  };
  // The chamfer's ends lie 20 and 40 above the reference line.
  for (const Pick& k : std::vector<Pick>{
           {40, 150, 40}, {150, 20, 20}, {19.95, 40, 19.95}, {40.1, 20.1, 0}, {90, 150, 0}}) {
    SCOPED_TRACE(k.c1);
    // The comparison is exact because the result is the candidate itself, 19.95, and not the
    // measured 20.
    EXPECT_EQ(PickSideDimension(Plate(p), reference, k.c1, k.c2), k.expected);
  }
  // The rectangle's sides parallel to the reference are passed over even where they lie at a
  // candidate's distance; the first side across decides.
  const std::int32_t r = AddRect(0, 0, 200, 100);
  reference.Define(-50, 150, 250, 150);
  EXPECT_EQ(PickSideDimension(Plate(r), reference, 75, 50), 50);
  EXPECT_EQ(PickSideDimension(Plate(r), reference, 75, 60), 0);
  // A reference without direction decides nothing.
  reference.Define(10, 10, 10, 10);
  // Both 20 and 40 were matched on this plate above, so the 0 comes from the reference alone.
  EXPECT_EQ(PickSideDimension(Plate(p), reference, 20, 40), 0);
}

}  // namespace
}  // namespace zelvart
