// The engine's font table: fonts by 1-based index, found or added by name.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart::engine {

// Font names by index. Fonts 1 and 2 always exist: 1 = "標準ﾌｫﾝﾄ", 2 = "標準ﾌｫﾝﾄ2". Indices
// never change once handed out. Elements keep the index; files store the name and map it back
// through FindFont / AddFont of the shared table. Safe to use from several threads.
class EngineFontTable {
 public:
  static constexpr int kMaxFonts = 255;

  EngineFontTable();

  // Index of the font with exactly this name, 0 when unknown.
  int FindFont(std::string_view name, int unused = 0) const;
  // Index of the font, added when unknown; 0 when refused (empty name or table full).
  int AddFont(std::string_view name);
  // Name of font `index`; "" for an index without font.
  std::string FontName(int index) const;
  int FontCount() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> names_;  // names_[i] is font i + 1
};

// The engine-wide table that documents, files and the app object share.
EngineFontTable& SharedFontTable();

// Convenience forms on the shared table (the app object's FindFont / AddFont).
int FindFont(std::string_view name, int unused = 0);
int AddFont(std::string_view name);

}  // namespace zelvart::engine
