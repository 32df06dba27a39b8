// The one collation of sorted lists and row keys: Japanese collation at secondary strength
// (letter case and width ignored), ties broken by the texts' bytes, so only identical texts
// compare equal. Hyphens and other signs are compared as the collation orders them, with no
// special treatment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart::platform {

// -1, 0 or 1 as a sorts before, together with or after b (0 only for identical texts).
int CompareCollated(std::string_view a, std::string_view b);

// The positions 0..n-1 of `keys` in sorted order (stable: equal keys keep their order).
std::vector<std::size_t> CollatedOrder(const std::vector<std::string>& keys);

}  // namespace zelvart::platform
