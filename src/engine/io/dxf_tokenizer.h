// Splits ASCII DXF text into group code / value pairs without copying or allocating per line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvart::engine::io {

// One group: the code, the raw value (line terminator removed, nothing else) and the 1-based line
// number of the code line.
struct DxfPair {
  int code = 0;
  std::string_view value;
  std::int64_t line = 0;
};

// Walks the pairs of a DXF text held in memory. Lines end at LF or CR LF (a lone CR too). The
// code line may carry blanks around the number. Next() returns false at the end of the text or
// when a code line is not a number; error() then says which.
class DxfTokenizer {
 public:
  explicit DxfTokenizer(std::string_view text);

  // Reads the next pair into `pair`. False at the end of the text or on a malformed code line.
  bool Next(DxfPair& pair);
  // Makes the next Next() return this pair again (one pair of look-back).
  void PushBack(const DxfPair& pair);
  // After a malformed code line: moves to the next line that holds the group code 0 alone, so
  // reading can go on with the next entity. False when no such line is left.
  bool Resync();

  std::size_t size() const { return text_.size(); }
  bool at_end() const { return pos_ >= text_.size() && !pushed_; }
  // Non-empty after Next() returned false because of a malformed code line or a code line
  // without a value line.
  std::string_view error() const { return error_; }
  std::int64_t error_line() const { return error_line_; }

 private:
  std::string_view NextLine();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 0;
  bool pushed_ = false;
  DxfPair pushed_pair_;
  std::string_view error_;
  std::int64_t error_line_ = 0;
};

// Removes ASCII blanks, tabs and line-end characters at both ends.
std::string_view TrimDxf(std::string_view s);

// Parses a DXF number, locale-independent. Besides the plain form it accepts what real files
// carry: blanks around the number, a decimal comma ("2,5") and blanks inside the number
// ("1.0E 20"). Returns nullopt for text that is not a number and for NaN and infinities.
std::optional<double> ParseDxfDouble(std::string_view s);
// Parses an integer value; a value written with a fraction ("1.0") is accepted when whole.
std::optional<std::int64_t> ParseDxfInt(std::string_view s);

}  // namespace zelvart::engine::io
