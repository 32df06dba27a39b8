// Arrow-linked notes: arrows drawn from plain lines inside a plate, and the free texts they
// point at.
#include "sheets/sketch/arrow_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheets/sketch/sketch_fixture.h"

namespace zelvart {
namespace {

using testing::From;
using testing::Vec2;

class ArrowNotesTest : public testing::SketchTest {};

struct ArrowCase {
  const char* caption;
  double shaft, barb1, barb2;  // barb2 0: a two-line arrow
  double angle;                // between shaft and barbs, degrees
  bool found;
  int barbs;
};

TEST_F(ArrowNotesTest, ArrowShapes) {
  const std::vector<ArrowCase> cases = {
      {"three lines, barbs 3 and 3", 20, 3, 3, 30, true, 2},
      {"barbs 3 and 3.2 differ", 20, 3, 3.2, 30, false, 0},
      {"two lines", 20, 3, 0, 30, true, 1},
      {"two lines of one length", 20, 20, 0, 30, false, 0},
      {"29.9 degrees", 20, 3, 0, 29.9, false, 0},
      {"29.96 degrees", 20, 3, 0, 29.96, true, 1},
      {"30.04 degrees", 20, 3, 0, 30.04, true, 1},
      {"30.1 degrees", 20, 3, 0, 30.1, false, 0},
      {"a barb longer than the shaft still forms the pair", 3, 20, 0, 30, true, 1},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::int32_t p = NewPlate();
    const Vec2 head{100, 100};
    AddInnerLine(p, From(head, 0, c.shaft), head);
    AddInnerLine(p, head, From(head, c.angle, c.barb1));
    if (c.barb2 > 0) AddInnerLine(p, head, From(head, -c.angle, c.barb2));
    const std::int32_t text = AddInnerText(p, {92, 98}, "NOTE", 2);
    const std::vector<ArrowNote> notes = FindArrowNotes(doc, Plate(p));
    if (!c.found) {
      EXPECT_TRUE(notes.empty());
      continue;
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note_id, text);
    EXPECT_EQ(notes[0].barbs, c.barbs);
  }
}

TEST_F(ArrowNotesTest, NearestFreeTextAndJunctions) {
  const std::int32_t p = NewPlate();
  // Two arrows at the same text, the first of three lines; the marked texts nearer to the head
  // are passed over.
  const Vec2 a{100, 100};
  AddInnerLine(p, From(a, 0, 20), a);
  AddInnerLine(p, a, From(a, 30, 3));
  AddInnerLine(p, a, From(a, -30, 3));
  const Vec2 b{100, 80};
  AddInnerLine(p, From(b, 0, 20), b);
  AddInnerLine(p, b, From(b, 30, 3));
  AddInnerText(p, {97, 99}, "M:SS400", 1);
  AddInnerText(p, {97, 81}, " 天 ", 1);
  AddInnerText(p, {97, 82}, "P:12", 1);
  const std::int32_t note = AddInnerText(p, {80, 90}, "開先", 2);
  // Four line ends at one point, and ends 0.02 apart (two junctions of two ends, each with the
  // same two lines meeting at 30 degrees would form arrows were they one point).
  const Vec2 c{200, 100};
  for (double deg : {0.0, 30.0, 90.0, 180.0}) AddInnerLine(p, c, From(c, deg, deg == 0 ? 20 : 3));
  const Vec2 d{300, 100};
  AddInnerLine(p, From(d, 0, 20), d);
  AddInnerLine(p, {d.x + 0.02, d.y}, From({d.x + 0.02, d.y}, 30, 3));
  // An arc ending at an arrow head adds no end.
  builder.Arc({100, 150}, 10, 0, 90, tally_testing::kTextColour);
  const std::vector<ArrowNote> notes = FindArrowNotes(doc, Plate(p));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].note_id, note);
  EXPECT_EQ(notes[0].barbs, 2);
  EXPECT_EQ(notes[1].note_id, note);
  EXPECT_EQ(notes[1].barbs, 1);
  EXPECT_EQ(FindNearestFreeText(doc, Plate(p), 97, 99), note);
  // Ends 0.005 apart are one junction.
  const std::int32_t q = NewPlate();
  AddInnerLine(q, From(a, 0, 20), a);
  const Vec2 barb = From(a, 30, 3);
  AddInnerLine(q, {a.x + 0.005, a.y - 0.005}, {barb.x + 0.005, barb.y - 0.005});
  AddInnerText(q, {90, 100}, "X", 2);
  EXPECT_EQ(FindArrowNotes(doc, Plate(q)).size(), 1u);
  // No free text: nothing; no inner element: nothing.
  const std::int32_t r = NewPlate();
  AddInnerLine(r, From(a, 0, 20), a);
  AddInnerLine(r, a, From(a, 30, 3));
  EXPECT_TRUE(FindArrowNotes(doc, Plate(r)).empty());
  EXPECT_EQ(FindNearestFreeText(doc, Plate(NewPlate()), 0, 0), 0);
}

}  // namespace
}  // namespace zelvart
