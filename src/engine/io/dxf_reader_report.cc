// DXF reader: the report: warnings, entities skipped, characters not read and handles used
// twice.
#include "engine/io/dxf_reader_internal.h"

#include <unordered_set>

namespace zelvart::engine::io::dxf_read {

void Reader::Warn(std::string message) {
  if (report_.warnings.size() < kMaxWarnings) {
    report_.warnings.push_back(std::move(message));
  } else if (report_.warnings.size() == kMaxWarnings) {
    report_.warnings.push_back("以降の警告は省略しました");
  }
}

void Reader::SkipEntity(std::string_view type, std::int64_t line, std::string_view why) {
  ++report_.skipped_entities;
  Warn(Line(line) + ": " + std::string(type) + " を飛ばしました (" + std::string(why) + ")");
}

void Reader::ReportUnreadCharacters() {
  // A page nothing here decodes was guessed at: what the guess read as Latin-1 is not what the
  // file holds either.
  const bool guessed = reading_.against == DxfTextReading::Against::kUnreadable;
  report_.unread_characters = unread_.invalid + (guessed ? unread_.latin1 : 0);
  for (const DxfLayerInfo& layer : out_.layers) {
    report_.unwritable_layer_characters += DxfTableNameLosses(layer.name);
  }
  if (unread_.invalid == 0) return;
  // Said first, beside the decision on the page, where the open warning box shows it.
  report_.warnings.insert(report_.warnings.begin(),
                          "文字列の " + std::to_string(unread_.invalid) + " 文字は文字ｺｰﾄﾞ " +
                              std::string(DxfCodepageName(codepage_)) + " で読めませんでした");
}

// A handle as files write it: hexadecimal, upper case.
std::string HandleText(std::uint64_t handle) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[handle & 0xF]);
    handle >>= 4;
  } while (handle != 0);
  return text;
}

void Reader::ReportDuplicateHandles() {
  if (duplicate_handles_.empty()) return;
  std::unordered_set<std::uint64_t> duplicated;
  for (const DuplicateHandle& d : duplicate_handles_) duplicated.insert(d.handle);
  // The links by handle: arbitrary, soft and hard pointers and owners (320-369), hard pointers
  // (390-399, 480-481) and XDATA handles (1005), wherever they stand.
  std::unordered_set<std::uint64_t> referred;
  DxfTokenizer tok(bytes_);
  DxfPair p;
  while (true) {
    if (!tok.Next(p)) {
      if (tok.error().empty() || !tok.Resync()) break;
      continue;
    }
    const bool link = (p.code >= 320 && p.code <= 369) || (p.code >= 390 && p.code <= 399) ||
                      p.code == 480 || p.code == 481 || p.code == 1005;
    if (!link) continue;
    if (const std::optional<std::uint64_t> h = ParseHandle(p.value); h && duplicated.count(*h)) {
      referred.insert(*h);
    }
  }
  for (const DuplicateHandle& d : duplicate_handles_) {
    if (!referred.count(d.handle)) continue;
    Warn(Line(d.line) + ": ﾊﾝﾄﾞﾙ " + HandleText(d.handle) +
         " が二重に使われています (ｸﾞﾙｰﾌﾟは最初のものを使います)");
  }
}

}  // namespace zelvart::engine::io::dxf_read
