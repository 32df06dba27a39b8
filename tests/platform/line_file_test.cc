// Tests of line files written back with the bytes of the lines left unchanged.
#include "platform/line_file.h"

#include <gtest/gtest.h>

namespace zelvart::platform {
namespace {

// A line given a new text is written from it, though it was read from bytes CP932 cannot read;
// the line left alone keeps its bytes.
TEST(LineFileTest, AChangedLineIsWrittenFromItsNewText) {
  LineFile file = LineFile::Parse("a=\xFF\x81\r\nb=\xFF\r\n");
  file.lines()[0].SetText("a=値");
  EXPECT_EQ(file.Serialize().bytes, "a=\x92\x6C\r\nb=\xFF\r\n");
}

}  // namespace
}  // namespace zelvart::platform
