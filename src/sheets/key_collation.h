// The one collation of sorted key lists: Japanese collation at secondary strength (letter case
// and width ignored), ties broken by the keys' bytes, equal keys in the order they were added.
// Hyphens and other signs are compared as the collation orders them, with no special treatment.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelvart {

// -1, 0 or 1 as a sorts before, together with or after b (0 only for identical keys).
int CompareRowKeys(const std::string& a, const std::string& b);

// The positions 0..n-1 of `keys` in sorted order (stable: equal keys keep their order).
std::vector<std::size_t> CollatedOrder(const std::vector<std::string>& keys);

}  // namespace zelvart
