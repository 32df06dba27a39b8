// Japanese collation of sorted lists and row keys through ICU.
#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace zelvart::platform {
namespace {

// One collator per thread (the program uses one thread; tests may use more).
icu::Collator& JapaneseCollator() {
  // A throw here leaves the thread's collator uninitialised, so the next call tries to create it
  // again.
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ja"), status));
    if (U_FAILURE(status) || !c) throw std::runtime_error("日本語の並べ替えが使えません");
    c->setStrength(icu::Collator::SECONDARY);
    return c;
  }();
  return *collator;
}

// Turns UTF-8 text into ICU's binary sort key, so that plain byte comparison of two keys gives the
// collation's order.
std::string SortKey(std::string_view key) {
  icu::Collator& c = JapaneseCollator();
  const icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<int32_t>(key.size())));
  std::string out(64, '\0');
  // getSortKey returns the length it needs even when the buffer is too small: a result of 80
  // against 64 bytes grows the buffer and asks again.
  int32_t n =
      c.getSortKey(u, reinterpret_cast<uint8_t*>(out.data()), static_cast<int32_t>(out.size()));
  if (n > static_cast<int32_t>(out.size())) {
    out.resize(static_cast<std::size_t>(n));
    n = c.getSortKey(u, reinterpret_cast<uint8_t*>(out.data()), n);
  }
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

}  // namespace

int CompareCollated(std::string_view a, std::string_view b) {
  // The raw bytes decide only when the sort keys are equal, as for two texts differing just in
  // letter case.
  const int by_collation = SortKey(a).compare(SortKey(b));
  const int c = by_collation != 0 ? by_collation : a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<std::size_t> CollatedOrder(const std::vector<std::string>& keys) {
  std::vector<std::string> sort_keys;
  sort_keys.reserve(keys.size());
  // Keys are made once per text, not in each comparison of the sort; sort_keys[i] belongs to
  // keys[i].
  for (const std::string& k : keys) sort_keys.push_back(SortKey(k));
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Positions are sorted, not texts: keys "b", "a" give the order 1, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const int c = sort_keys[x].compare(sort_keys[y]);
    if (c != 0) return c < 0;
    return keys[x] < keys[y];
  });
  return order;
}

}  // namespace zelvart::platform
