// Two-key ordering of caller records (SortItem) and the look-up of an item by both keys.
#include "host/sorting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zelvart {
namespace {

constexpr double kKeyTie = 0.001;
constexpr double kFindTolerance = 0.01;

// Ascending with NaN after every number; false for two NaNs (they are equivalent).
bool KeyLess(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

std::vector<SortItem> SortByKeys(std::span<const SortItem> items, int order) {
  const std::size_t n = items.size();
  std::vector<std::size_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
    return KeyLess(items[a].Key1, items[b].Key1);
  });
  // Runs of tied Key1 values, each anchored at its smallest key, ordered by Key2 then position.
  std::size_t start = 0;
  while (start < n) {
    const double anchor = items[idx[start]].Key1;
    std::size_t end = start + 1;
    while (end < n) {
      const double k = items[idx[end]].Key1;
      const bool tied = std::isnan(anchor) ? std::isnan(k) : (k == anchor || k - anchor < kKeyTie);
      if (!tied) break;
      ++end;
    }
    if (end - start > 1) {
      std::sort(idx.begin() + static_cast<std::ptrdiff_t>(start),
                idx.begin() + static_cast<std::ptrdiff_t>(end), [&](std::size_t a, std::size_t b) {
                  const double ka = items[a].Key2, kb = items[b].Key2;
                  if (KeyLess(ka, kb)) return true;
                  if (KeyLess(kb, ka)) return false;
                  return a < b;
                });
    }
    start = end;
  }
  std::vector<SortItem> out;
  out.reserve(n);
  for (std::size_t i : idx) {
    out.push_back(items[i]);
    out.back().Taken = 0;
  }
  if (order == 2) std::reverse(out.begin(), out.end());
  return out;
}

int FindItemByKeys(std::span<const SortItem> items, double key1, double key2) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (std::fabs(items[i].Key1 - key1) < kFindTolerance &&
        std::fabs(items[i].Key2 - key2) < kFindTolerance) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace zelvart
