// Tests of where the pages of a row order begin.
#include "sheets/frame/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvart {
namespace {

// The rows (0-based) that begin pages, for keys given one character per row.
std::vector<int> Starts(Pager::Rule rule, std::int32_t n, const std::string& keys,
                        const std::string& first_key = "") {
  Pager pager(rule, n, first_key);
  std::vector<int> starts;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (pager.BeginsPage(keys.substr(i, 1))) starts.push_back(static_cast<int>(i));
  }
  EXPECT_EQ(pager.Pages(), static_cast<std::int32_t>(starts.size()));
  return starts;
}

TEST(PagerTest, EveryNOrKeyChangeOrFullPage) {
  using R = Pager::Rule;
  struct Case {
    R rule;
    std::int32_t n;
    const char* keys;
    std::vector<int> starts;
  } const kCases[] = {
      {R::kEveryN, 3, "aaaaaaa", {0, 3, 6}},
      {R::kEveryN, 3, "abcabca", {0, 3, 6}},  // keys do not count
      {R::kKeyOrFull, 3, "aabaaaa", {0, 2, 3, 6}},
      {R::kKeyOrFull, 18, "aab", {0, 2}},
      {R::kKeyOrFull, 1, "aa", {0, 1}},
      {R::kEveryN, 0, "aaa", {}},  // no rows per page: no pages
      {R::kKeyOrFull, -1, "ab", {}},
      {R::kEveryN, 3, "", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Starts(c.rule, c.n, c.keys), c.starts) << c.keys << " " << c.n;
  }
  // The key before the first row only matters for a row that would not begin a page anyway.
  EXPECT_EQ(Starts(R::kKeyOrFull, 5, "xx", "x"), (std::vector<int>{0}));
}

}  // namespace
}  // namespace zelvart
