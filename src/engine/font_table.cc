// The engine-wide font table.
#include "engine/font_table.h"

namespace zelvart::engine {

// Keeps font names in a list searched from the front under one mutex; a name's position plus one
// is its index, and 0 means no font. Names are only appended, so an index stays valid.
EngineFontTable::EngineFontTable() : names_{"標準ﾌｫﾝﾄ", "標準ﾌｫﾝﾄ2"} {}

int EngineFontTable::FindFont(std::string_view name, int /*unused*/) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

int EngineFontTable::AddFont(std::string_view name) {
  if (name.empty()) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i) + 1;
  }
  // Checked after the search, so a full table still returns the index of a name it holds.
  if (static_cast<int>(names_.size()) >= kMaxFonts) return 0;
  names_.emplace_back(name);
  return static_cast<int>(names_.size());
}

std::string EngineFontTable::FontName(int index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 1 || index > static_cast<int>(names_.size())) return {};
  // Returned as a copy made under the lock; a reference could dangle once AddFont grows the list.
  return names_[static_cast<std::size_t>(index) - 1];
}

int EngineFontTable::FontCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(names_.size());
}

EngineFontTable& SharedFontTable() {
  static EngineFontTable table;
  return table;
}

int FindFont(std::string_view name, int unused) { return SharedFontTable().FindFont(name, unused); }

int AddFont(std::string_view name) { return SharedFontTable().AddFont(name); }

}  // namespace zelvart::engine
