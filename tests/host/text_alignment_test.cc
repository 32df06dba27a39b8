// Tests of the text alignment codes, read from texts of a drawing.
#include "host/text_alignment.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attributes.h"
#include "engine/element.h"
#include "engine/text_format.h"

namespace zelvart {
namespace {

// Checks that the two alignments are packed as h + 3 * v, first from plain numbers and then from
// the formats of text elements stored in a drawing. For h 2 and v 1 that is 2 + 3 = 5. Either
// value outside 0 to 2 gives 0, which is also the code of the valid pair 0, 0.
TEST(AlignCodeTest, JoinsBothAlignmentsAndRejectsOutOfRange) {
  struct Case {
    int h, v, code;
  };
  const std::vector<Case> cases = {
      {0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 1, 3},  {2, 1, 5},  {1, 2, 7},
      {2, 2, 8}, {3, 0, 0}, {0, 3, 0}, {-1, 1, 0}, {1, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AlignCode(c.h, c.v), c.code) << c.h << "," << c.v;
}

TEST(TextAlignCodeTest, ReadsTheTextFormatOfTheElement) {
  engine::EngineDocument doc;
  const engine::EngineAttributes attrs = engine::MakeAttributes(0, 3, 1, 1, 0);
  auto add_text = [&](int format) {
    engine::EngineTextAttributes ta;
    ta.SetX(10);
    ta.SetY(20);
    ta.SetHeight(3.5);
    ta.SetFormat(format);
    engine::EngineElement text;
    text.Define(ta, "PL-12", 1);
    return doc.AddElement(text, attrs);
  };
  const std::int32_t right_middle = add_text(engine::MakeTextFormat(2, 1, 0));
  // The third argument of -1 leaves the code alone: 1 + 3 * 2 is still 7.
  const std::int32_t vertical_centre_top = add_text(engine::MakeTextFormat(1, 2, -1));
  const std::int32_t foreign = add_text(13);  // low part 13: h 1, v 4
  engine::EngineElement line;
  line.Define(0, 0, 5, 5);
  const std::int32_t line_id = doc.AddElement(line, attrs);

  // Starting from -1, a value no call here is expected to report, shows that both outputs are
  // really written.
  int h = -1;
  int v = -1;
  EXPECT_EQ(TextAlignCode(doc, right_middle, h, v), 5);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(TextAlignCode(doc, vertical_centre_top, h, v), 7);
  // Out-of-range alignments give code 0 but are still reported.
  EXPECT_EQ(TextAlignCode(doc, foreign, h, v), 0);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(v, 4);
  // No text there: format 0.
  h = v = -1;
  EXPECT_EQ(TextAlignCode(doc, line_id, h, v), 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(v, 0);
  // An id that names no element gives 0 just as the line does.
  EXPECT_EQ(TextAlignCode(doc, 999, h, v), 0);
}

}  // namespace
}  // namespace zelvart
