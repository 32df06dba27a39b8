// Tests of gathering top-level window titles.
#include "host/window_titles.h"

#include <gtest/gtest.h>

namespace zelvart {
namespace {

// Feeds single window records to the collector and looks at the string it appends to. Each record
// holds the title, the class name, whether it is visible and whether it is owned.
TEST(CollectWindowTitleTest, TakesVisibleUnownedTitledWindowsExceptTheDesktop) {
  struct Case {
    TopLevelWindow window;
    bool taken;
  } cases[] = {
      {{"  PrnZRW - 印刷  ", "ZrwPrint", true, false}, true},
      {{"hidden", "X", false, false}, false},
      {{"owned", "X", true, true}, false},
      {{"", "X", true, false}, false},
      {{"Program Manager", "Progman", true, false}, false},
      {{"Desk", "ProgmanX", true, false}, false},  // the first seven characters decide
      {{"Other", "Progma", true, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.title);
    std::string titles;
    // The result is true for skipped windows too, so only the string tells whether a title was
    // taken.
    EXPECT_TRUE(CollectWindowTitle(c.window, titles));
    EXPECT_EQ(!titles.empty(), c.taken);
  }
}

// Titles are trimmed before joining, and the separator stands only between them. In the long case
// 126 bytes are used, and a two-byte character would make 128, so it is dropped whole.
TEST(CollectWindowTitleTest, JoinsTitlesWithSeparatorAndCutsAt127Bytes) {
  std::string titles;
  CollectWindowTitle({"  PrnZRW  ", "A", true, false}, titles);
  CollectWindowTitle({"二つ目", "B", true, false}, titles);
  EXPECT_EQ(titles, "PrnZRW$#二つ目");

  std::string longest;
  CollectWindowTitle({std::string(126, 'a') + "漢字", "C", true, false}, longest);
  EXPECT_EQ(longest, std::string(126, 'a'));  // a double-byte character does not fit in 127
}

}  // namespace
}  // namespace zelvart
