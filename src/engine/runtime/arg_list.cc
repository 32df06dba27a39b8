// EngineArgList lookups and conversions.
#include "engine/runtime/arg_list.h"

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace zelvart::engine {

// Reads typed arguments out of a keyed list without altering it: a missing key yields one shared
// empty value instead of an inserted entry. The conversions go through this lookup and test which
// type is stored; the integer one builds on the double one, so text and booleans follow the same
// rules in both.
const EngineArgValue& EngineArgList::Item(const EngineArgKey& key) const {
  static const EngineArgValue kEmpty;
  auto it = items_.find(key);
  return it == items_.end() ? kEmpty : it->second;
}

double EngineArgList::ItemDouble(const EngineArgKey& key) const {
  const EngineArgValue& v = Item(key);
  if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
  if (auto* s = std::get_if<std::string>(&v)) return platform::ParseDouble(*s).value_or(0.0);
  return 0.0;
}

std::int32_t EngineArgList::ItemInt(const EngineArgKey& key) const {
  double d = ItemDouble(key);
  // NaN has to leave here: it would fail both range checks below and reach a cast that is
  // undefined for it. Infinities give 0 too, not a limit.
  if (!std::isfinite(d)) return 0;
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (d >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (d <= kMin) return std::numeric_limits<std::int32_t>::min();
  // Under the default rounding mode ties go to the even number: 2.5 gives 2, 3.5 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(d));
}

std::string EngineArgList::ItemString(const EngineArgKey& key) const {
  const EngineArgValue& v = Item(key);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<std::int32_t>(&v)) return platform::FormatInt(*i);
  if (auto* d = std::get_if<double>(&v)) return platform::FormatNumber(*d);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  return "";
}

EngineDocument* EngineArgList::ItemDocument(const EngineArgKey& key) const {
  const EngineArgValue& v = Item(key);
  if (auto* d = std::get_if<EngineDocument*>(&v)) return *d;
  return nullptr;
}

}  // namespace zelvart::engine
