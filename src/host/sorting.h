// Two-key ordering of caller records (SortItem) and the look-up of an item by both keys.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zelvart {

struct SortItem {
  double Key1 = 0;  // primary key
  double Key2 = 0;  // secondary key
  int Taken = 0;    // 1 once the item has been output (kept for callers; 0 in sorted output)
  std::string Text1;
  std::string Text2;
  std::string Text3;
  std::string Text4;
};

// Returns the items ordered ascending by Key1; items whose Key1 values tie (lie within 0.001 of
// each other) are ordered by Key2, and items with equal keys keep their input order. With
// order == 2 the whole ascending result is reversed (so equal items come out newest first);
// any other order gives the ascending result. Taken is 0 in every returned item.
//
// The 0.001 tie window is not transitive (5.0 ties with 5.0008, 5.0008 with 5.0015, but 5.0 not
// with 5.0015). Ties are therefore resolved in runs: after ordering by Key1, a run starts at its
// smallest Key1 and takes every following item whose Key1 is less than 0.001 above it; each run
// is ordered by Key2, then input position. When the Key1 values are pairwise equal or at least
// 0.001 apart, this is exactly the order of repeatedly selecting the smallest Key1 and, among its
// ties, the first smallest Key2. NaN keys sort after every number; any magnitude is allowed.
// O(n log n).
std::vector<SortItem> SortByKeys(std::span<const SortItem> items, int order = 1);

// The first index whose Key1 and Key2 both lie within 0.01 of the given keys; -1 when none.
// Taken is not looked at.
int FindItemByKeys(std::span<const SortItem> items, double key1, double key2);

}  // namespace zelvart
