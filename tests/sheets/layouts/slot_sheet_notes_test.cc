// The parts of an R/L note and the places of check marks.
#include "sheets/layouts/slot_sheet_notes.h"

#include <gtest/gtest.h>

namespace zelvart {
namespace {

TEST(SlotSheetNotesTest, RadiusLengthNoteSplitsAtEitherComma) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
      {"R=500,L=1200", "R=500", "L=1200"},    {"Ｒ＝500，Ｌ＝1200", "Ｒ＝500", "Ｌ＝1200"},
      {"R=500，L=1200,X", "R=500", "L=1200"}, {"R=500,L=1200，X", "R=500", "L=1200"},
      {"R=500 L=1200", "R=500 L=1200", ""},   {"R=500,", "R=500", ""},
  };
  for (const Case& c : cases) {
    const RadiusLengthNote note = SplitRadiusLengthNote(c.text);
    EXPECT_EQ(note.first, c.first) << c.text;
    EXPECT_EQ(note.second, c.second) << c.text;
  }
}

TEST(SlotSheetNotesTest, AMarkPlaceIsTakenOnceByItsRoundedPoint) {
  MarkPlaces places;
  EXPECT_TRUE(places.Claim(10.2, 20.4));
  EXPECT_FALSE(places.Claim(9.6, 19.8));  // rounds to the same place
  EXPECT_TRUE(places.Claim(10.2, 21.6));
}

}  // namespace
}  // namespace zelvart
