// Tests of SortByKeys against the selection-sort order it replaces, and of FindItemByKeys.
#include "host/sorting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zelvart {
namespace {

// The text serves as the item's identity: tests that compare orders look only at these labels, so
// items with equal keys can still be told apart.
SortItem Item(double k1, double k2, std::string text = "") {
  SortItem s;
  s.Key1 = k1;
  s.Key2 = k2;
  s.Text1 = std::move(text);
  return s;
}

std::vector<std::string> Texts(const std::vector<SortItem>& items) {
  std::vector<std::string> out;
  for (const auto& s : items) out.push_back(s.Text1);
  return out;
}

// The selection sort the fast version must agree with: repeatedly the first untaken item with
// the smallest Key1, replaced by the first untaken item with the smallest Key2 among those whose
// Key1 lies within 0.001 of it. Seeded with infinity.
std::vector<SortItem> SelectionSort(std::vector<SortItem> work, int order) {
  const double seed = std::numeric_limits<double>::infinity();
  const int n = static_cast<int>(work.size());
  // The strict comparison keeps the earliest item when second keys are equal. The item at index
  // lies in its own window, so there is always a valid result.
  auto tie_break = [&](int index) {
    const double reference = work[index].Key1;
    int result = index;
    double minimum = seed;
    for (int i = 0; i < n; ++i) {
      if (work[i].Taken == 1 || std::fabs(work[i].Key1 - reference) >= 0.001) continue;
      if (work[i].Key2 < minimum) result = i, minimum = work[i].Key2;
    }
    return result;
  };
  auto next_smallest = [&] {
    int result = 0;
    double minimum = seed;
    for (int i = 0; i < n; ++i) {
      if (work[i].Taken == 1) continue;
      if (work[i].Key1 < minimum) {
        result = tie_break(i);
        // The minimum becomes the Key1 of the chosen item, which can lie slightly above that of
        // item i. For keys 5.0 and 5.0005 with second keys 2 and 1, the scan meets 5.0, picks
        // 5.0005 and continues from that value.
        minimum = work[result].Key1;
      }
    }
    return result;
  };
  // Flags set by the caller are cleared first, otherwise those items would be skipped as already
  // output.
  for (auto& w : work) w.Taken = 0;
  std::vector<SortItem> out;
  for (int j = 0; j < n; ++j) {
    int k = next_smallest();
    out.push_back(work[k]);
    out.back().Taken = 0;
    work[k].Taken = 1;
  }
  if (order == 2) std::reverse(out.begin(), out.end());
  return out;
}

// 5.0 and 5.0005 differ by 0.0005, inside the 0.001 window, so the smaller second key puts "b"
// before "a". Only order 2 reverses the result; an unknown order such as 7 sorts ascending.
TEST(SortByKeysTest, FirstKeysWithinTheWindowAreOrderedBySecondKey) {
  std::vector<SortItem> items = {Item(5.0, 2, "a"), Item(5.0005, 1, "b"), Item(3, 9, "c")};
  EXPECT_EQ(Texts(SortByKeys(items)), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(Texts(SortByKeys(items, 2)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Texts(SortByKeys(items, 7)), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(SortByKeysTest, EqualItemsKeepInputOrderAndOrderTwoReversesIt) {
  std::vector<SortItem> items = {Item(1, 1, "old"), Item(1, 1, "mid"), Item(1, 1, "new"),
                                 Item(0, 5, "first")};
  // A flag set on input must neither drop the item nor survive into the output.
  items[1].Taken = 1;
  std::vector<SortItem> up = SortByKeys(items);
  EXPECT_EQ(Texts(up), (std::vector<std::string>{"first", "old", "mid", "new"}));
  for (const auto& s : up) EXPECT_EQ(s.Taken, 0);
  EXPECT_EQ(Texts(SortByKeys(items, 2)), (std::vector<std::string>{"new", "mid", "old", "first"}));
  EXPECT_TRUE(SortByKeys(std::vector<SortItem>{}).empty());
}

// NaN has no place in the ordinary ordering, so the expected list fixes one: after positive
// infinity.
TEST(SortByKeysTest, LargeAndNonFiniteKeysOutputEveryItemOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<SortItem> items = {Item(2e11, 0, "big"),           Item(inf, 0, "inf"),
                                 Item(std::nan(""), 0, "nan"),   Item(-inf, 0, "-inf"),
                                 Item(99999999999.0, 0, "seed"), Item(1, 0, "one")};
  EXPECT_EQ(Texts(SortByKeys(items)),
            (std::vector<std::string>{"-inf", "one", "seed", "big", "inf", "nan"}));
}

TEST(SortByKeysTest, MatchesTheSelectionSortWhenFirstKeysAreEqualOrApart) {
  // The fixed seed makes each run produce the same items, so a reported round can be repeated.
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(rng() % 40);
    const int spread = 1 + static_cast<int>(rng() % 12);  // few distinct keys -> many ties
    std::vector<SortItem> items;
    for (int i = 0; i < n; ++i) {
      // First keys on a 0.0015 grid: pairwise equal or at least 0.001 apart.
      double k1 = (static_cast<int>(rng() % spread) - spread / 2) * 0.0015 + (round % 3) * 1000;
      double k2 = static_cast<int>(rng() % 5) * 0.5 - 1;
      // The input index is the label, so a swap between items with equal keys shows up as a
      // difference.
      items.push_back(Item(k1, k2, std::to_string(i)));
    }
    for (int order : {1, 2}) {
      ASSERT_EQ(Texts(SortByKeys(items, order)), Texts(SelectionSort(items, order)))
          << "round " << round << " order " << order;
    }
  }
}

TEST(SortByKeysTest, HandlesThousandsOfItems) {
  std::vector<SortItem> items;
  // 7919 shares no factor with 20000, so the first keys are the numbers 0 to 19999, each once and
  // out of order. Whole-number keys never share a window, which is why checking Key1 alone is
  // enough below.
  for (int i = 0; i < 20000; ++i) items.push_back(Item((i * 7919) % 20000, i % 3));
  std::vector<SortItem> sorted = SortByKeys(items);
  ASSERT_EQ(sorted.size(), items.size());
  for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_LE(sorted[i - 1].Key1, sorted[i].Key1);
}

TEST(FindItemByKeysTest, MatchesBothKeysWithinTolerance) {
  std::vector<SortItem> items = {Item(1, 1), Item(5.004, 2.006), Item(5, 2)};
  items[1].Taken = 1;  // not looked at
  // Index 1 is off by 0.004 and 0.006 yet wins over the exact match at index 2: the first item
  // within tolerance is returned, not the closest.
  EXPECT_EQ(FindItemByKeys(items, 5, 2), 1);
  // Here the second key of index 1 is off by 0.011, so the search goes on to index 2, off by 0.005
  // in both keys.
  EXPECT_EQ(FindItemByKeys(items, 4.995, 1.995), 2);
  EXPECT_EQ(FindItemByKeys(items, 5.02, 2), -1);
  EXPECT_EQ(FindItemByKeys(items, 1, 1.01), -1);
  EXPECT_EQ(FindItemByKeys(std::vector<SortItem>{}, 0, 0), -1);
}

}  // namespace
}  // namespace zelvart
