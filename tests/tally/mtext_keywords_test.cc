// The numbers the tally reads beside its keywords in texts opened from formatted DXF texts: a
// stacked fraction next to a thickness or a count does not run into its number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/dxf_text.h"
#include "platform/text.h"
#include "tally/keyword_parsers.h"

namespace zelvart {
namespace {

std::string Plain(const char* mtext) {
  return platform::Join(engine::io::MtextParagraphs(mtext), " ");
}

TEST(MtextKeywordsTest, AStackDoesNotRunIntoTheNumberBesideAKeyword) {
  const struct {
    const char* mtext;
    double thickness;    // beside "PL"
    std::int32_t count;  // beside "枚"
  } cases[] = {
      {"PL9{\\S1/2;}", 9, 0},
      {"PL9\\S+0^ -0.5;", 9, 0},
      {"{\\S1/2;}2枚", 0, 2},
      {"A-1 PL12\\S1#2; \\S3/4;3枚", 12, 3},
  };
  for (const auto& c : cases) {
    const std::string text = Plain(c.mtext);
    std::string keyword;
    EXPECT_DOUBLE_EQ(ParseThickness(text, {"PL"}, keyword), c.thickness) << text;
    EXPECT_EQ(NumberNextToKeyword(text, "枚"), c.count) << text;
  }
}

}  // namespace
}  // namespace zelvart
