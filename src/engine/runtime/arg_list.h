// EngineArgList: the keyed value list a command, a rubber band or an ExecCommand caller keeps
// (keys are small integers or strings; a missing key reads as empty).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace zelvart::engine {

class EngineDocument;

using EngineArgKey = std::variant<std::int32_t, std::string>;
// Empty, whole number (16- or 32-bit), double, text, boolean or a drawing.
using EngineArgValue =
    std::variant<std::monostate, std::int32_t, double, std::string, bool, EngineDocument*>;

class EngineArgList {
 public:
  void SetItem(const EngineArgKey& key, EngineArgValue value) { items_[key] = std::move(value); }
  // Text literals are stored as text (never as a boolean).
  template <std::size_t N>
  void SetItem(const EngineArgKey& key, const char (&text)[N]) {
    items_[key] = EngineArgValue(std::string(text));
  }
  // The value under a key; empty (monostate) when missing.
  const EngineArgValue& Item(const EngineArgKey& key) const;
  bool Has(const EngineArgKey& key) const { return items_.count(key) != 0; }
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }

  // Conversions the callers apply: empty reads as 0 / "" / null. A number held as text
  // converts when the whole text is numeric, else 0; booleans read as -1 (true) and 0.
  double ItemDouble(const EngineArgKey& key) const;
  std::int32_t ItemInt(const EngineArgKey& key) const;
  std::string ItemString(const EngineArgKey& key) const;
  EngineDocument* ItemDocument(const EngineArgKey& key) const;

 private:
  std::map<EngineArgKey, EngineArgValue> items_;
};

}  // namespace zelvart::engine
