// The installation profile readers.
#include "panel/installation_profile.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/app_folder.h"
#include "host/globals.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"

namespace zelvart {
namespace {

// Turns the two profile files into a layout number, check messages and values for one layout. The
// readers open their file anew on each call and cache nothing; the one global they write is
// Globals().LayoutNumber, which ReadLayoutListEntry overwrites. FindLayoutLine is the common gate:
// it picks the layout's line and pads it to five fields, so a caller tests once for an empty
// result and may then index 0 to 4. The checks explain a fault in a message, whereas the getters
// just return an empty text or false.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadFile(path);
  if (!bytes) return std::nullopt;
  return ProgramFileLines(*bytes);
}

// A whole number: an integer text, or a decimal number rounded to the nearest whole number.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  if (std::optional<std::int64_t> i = platform::ParseInt(text)) {
    // An integer text past 32 bits ends here and is not tried again as a decimal number.
    if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*i);
  }
  std::optional<double> d = platform::ParseDouble(text);
  // The bound of 2e9 lies inside the int32 range of about 2.147e9 either way, so the cast after
  // rounding cannot overflow.
  if (!d || !std::isfinite(*d) || std::fabs(*d) > 2e9) return std::nullopt;
  return static_cast<std::int32_t>(platform::RoundHalfEven(*d));
}

// The "$" fields of the first non-empty line of the layout among `lines`; empty when none.
std::vector<std::string> FindLayoutLine(const std::vector<std::string>& lines,
                                        std::int32_t layout_number) {
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    std::vector<std::string> fields = platform::Split(line, "$");
    std::optional<std::int32_t> number = WholeNumber(fields[0]);
    // A line whose first field is no number is passed over silently; CheckLayoutListFile is what
    // reports it. Rounding counts here, so a line starting "2.6$" serves layout 3.
    if (number && *number == layout_number) {
      // The max only lengthens: "3$a" grows from two fields to five, the added ones empty, while a
      // line with more than five keeps them all.
      fields.resize(std::max<std::size_t>(fields.size(), 5));
      return fields;
    }
  }
  return {};
}

// The "$" fields of the first non-empty line of "mylist.dat" for the layout; empty when none.
std::vector<std::string> LayoutLine(std::int32_t layout_number) {
  std::optional<std::vector<std::string>> lines =
      ReadLines(platform::JoinPath(AppFolder(), kLayoutListFileName));
  if (!lines) return {};
  return FindLayoutLine(*lines, layout_number);
}

}  // namespace

LayoutNumberRead ReadLayoutNumberFile(const std::string& app_folder) {
  LayoutNumberRead result;
  const std::string path = platform::JoinPath(app_folder, kLayoutNumberFileName);
  std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) {
    result.error = "ﾚｲｱｳﾄ番号ﾌｧｲﾙがありません!!\r" + path;
    return result;
  }
  std::optional<std::string> last;
  for (const std::string& line : *lines) {
    if (platform::Trim(line).empty()) continue;
    if (!platform::IsNumericText(line)) {
      result.number = 0;
      result.error = "ﾚｲｱｳﾄ番号が数値ではありません!!\r" + path + "\r" + ShownProfileValue(line);
      return result;
    }
    last = platform::Trim(line);
  }
  if (!last) {
    result.error = "ﾚｲｱｳﾄ番号がありません!!\r" + path;
    return result;
  }
  // Only a whole number names a layout: 0.5 is refused like 14, and so is a number past 32 bits.
  const std::optional<double> value = platform::ParseDouble(*last);
  // The range is tested on the double, because casting a value that does not fit into int32 is
  // undefined.
  if (!value || *value != std::floor(*value) || *value < kLowestLayout || *value > kHighestLayout) {
    result.error = "ﾚｲｱｳﾄ番号 " + ShownProfileValue(*last) + " は範囲外です (" +
                   std::to_string(kLowestLayout) + "～" + std::to_string(kHighestLayout) + ")!!\r" +
                   path;
    return result;
  }
  result.number = static_cast<std::int32_t>(*value);
  return result;
}

std::vector<std::string> CheckLayoutListFile(const std::string& app_folder) {
  const std::string path = platform::JoinPath(app_folder, kLayoutListFileName);
  std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) return {"ﾚｲｱｳﾄ一覧ﾌｧｲﾙがありません!!\r" + path};
  std::vector<std::string> faults;
  for (const std::string& line : *lines) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = platform::Split(line, "$");
    // Only the layout number is examined, so a line with missing fields passes; the output kinds
    // are left to CheckLayoutLine. The loop goes on after a fault, giving one message per bad
    // line.
    if (!WholeNumber(fields[0])) {
      faults.push_back("ﾚｲｱｳﾄ一覧ﾌｧｲﾙの行が不正です!!\r" + path + "\r" + ShownProfileValue(line));
    }
  }
  return faults;
}

std::string CheckLayoutLine(const std::string& app_folder, std::int32_t layout_number) {
  const std::string path = platform::JoinPath(app_folder, kLayoutListFileName);
  std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) return "ﾚｲｱｳﾄ一覧ﾌｧｲﾙがありません!!\r" + path;
  const std::vector<std::string> fields = FindLayoutLine(*lines, layout_number);
  const std::string number = std::to_string(layout_number);
  if (fields.empty()) return "ﾚｲｱｳﾄ一覧ﾌｧｲﾙにﾚｲｱｳﾄ番号 " + number + " の行がありません!!\r" + path;
  const std::string kinds = platform::Trim(fields[4]);
  // "012" is a set of characters here, not a sequence: "20" and "11" pass, while "3", "1,2" and a
  // blank field fail.
  const bool usable = !kinds.empty() && kinds.find_first_not_of("012") == std::string::npos;
  if (!usable) {
    return "ﾚｲｱｳﾄ一覧ﾌｧｲﾙのﾚｲｱｳﾄ番号 " + number + " の出力種別が不正です!!\r" + path + "\r" +
           ShownProfileValue(fields[4]);
  }
  return "";
}

std::string ShownProfileValue(std::string_view value) {
  constexpr std::size_t kShown = 80;
  // Bytes that are no text (a binary file, a character that did not decode) are not shown.
  const std::u32string cps = platform::ToCodePoints(value);
  // Every character below 0x20 counts, so a single tab is enough to hide the whole value.
  if (std::any_of(cps.begin(), cps.end(),
                  [](char32_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; })) {
    return kNoTextShown;
  }
  if (platform::Len(value) <= kShown) return std::string(value);
  return platform::Left(value, kShown) + "…";
}

bool ReadLayoutListEntry(std::string& display_name, std::string& template_name, int n) {
  // The number is stored before anything else can fail and the error text is dropped: with an
  // invalid number file the shared layout number becomes 0, and the lookup below uses layout 0.
  Globals().LayoutNumber = ReadLayoutNumberFile(AppFolder()).number;
  display_name.clear();
  template_name.clear();
  const std::vector<std::string> fields = LayoutLine(Globals().LayoutNumber);
  // Both outputs were cleared above, so this return leaves them empty. The entry number n counts
  // from 0.
  if (fields.empty() || n < 0) return false;
  const std::vector<std::string> names = platform::Split(fields[1], ",");
  const std::vector<std::string> templates = platform::Split(fields[2], ",");
  const auto index = static_cast<std::size_t>(n);
  // The two lists may differ in length. With names "A,B" and templates "x", n = 1 sets the display
  // name to B, leaves the template name empty and returns false.
  if (index < names.size()) display_name = platform::Trim(names[index]);
  if (index < templates.size()) template_name = platform::Trim(templates[index]);
  return !display_name.empty() && !template_name.empty();
}

std::string GetLayoutLabel(std::int32_t layout_number, std::string_view key) {
  const std::vector<std::string> fields = LayoutLine(layout_number);
  if (fields.empty()) return "";
  const std::string wanted = std::string(key) + "=";
  for (const std::string& item : platform::Split(fields[3], ",")) {
    // The search covers the whole item, so the key "A" also matches "BA=x". The first match ends
    // the loop even when its value is empty.
    if (item.find(wanted) == std::string::npos) continue;
    // Cuts at the item's first "=", which need not be the one that matched: the key "b" on "a=b=c"
    // gives "b=c".
    const std::string value = item.substr(item.find('=') + 1);
    return platform::Trim(platform::Left(value, 255));
  }
  return "";
}

std::string GetLayoutOutputKinds(std::int32_t layout_number) {
  const std::vector<std::string> fields = LayoutLine(layout_number);
  // Looser than CheckLayoutLine: "15" is numeric and is returned, and OutputTargetItems then makes
  // an item of the 1 alone.
  if (fields.empty() || !platform::IsNumericText(fields[4])) return "";
  return platform::Trim(fields[4]);
}

std::vector<std::string> OutputTargetItems(std::string_view kinds) {
  std::vector<std::string> items;
  for (char c : kinds) {
    if (c == '0') items.emplace_back("図面");
    if (c == '1') items.emplace_back("ｴｸｾﾙ");
    if (c == '2') items.emplace_back("図面とｴｸｾﾙ");
  }
  return items;
}

}  // namespace zelvart
