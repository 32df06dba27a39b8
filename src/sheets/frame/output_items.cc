// The named output items of a sheet run.
#include "sheets/frame/output_items.h"

#include <cmath>
#include <utility>

#include "host/drawing_wrappers.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "sheets/sheet_text.h"

namespace zelvart {

// Packs sheet data into the names of drawing groups and parses those names back. The name builders
// join fields with fixed separators, and WriteOutputItem stores the result as a group name. On the
// way back, PrintAreaListEntry turns a print area name into a list entry, which ReadPrintAreaEntry
// and EntryBlockNumber take apart, while ReadCsvTableName restores the lines that CsvTableBuilder
// collected. Both directions must agree on field order and separators.
std::string OutputBlockName(std::int32_t block) { return "Action," + std::to_string(block); }

std::string PrintAreaName(std::int32_t block, const std::optional<std::string>& label,
                          double sheet_width, double sheet_height,
                          const std::vector<engine::Vec2>& page_origins, int y_decimals) {
  std::string name = std::string(kPrintAreaItem) + "," + std::to_string(block);
  if (label) name += " [" + MakeSeparatorsSafe(*label, kPrintAreaSeparators) + "]";
  name += "," + platform::FormatNumber(sheet_width) + "," + platform::FormatNumber(sheet_height);
  for (const engine::Vec2& o : page_origins) {
    // kPrintAreaOriginSlack is half of these rounding steps (0.05 for x, 0.5 for y at 0 decimals),
    // so coarser rounding here needs a larger slack there.
    name += "," + platform::FormatNumber(RoundTo(o.x, 1)) + "," +
            platform::FormatNumber(RoundTo(o.y, y_decimals));
  }
  return name;
}

std::string CsvTableName(std::int32_t block, const std::vector<std::vector<std::string>>& rows) {
  std::string name = std::string(kCsvTableItem) + std::to_string(block) + "$";
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) name += ",";
      name += MakeSeparatorsSafe(row[i], kCsvTableSeparators);
    }
    // Ends every row, even an empty one, so block 3 with rows {P} and {a, b} gives
    // "CArea3$P$a,b$".
    name += "$";
  }
  return name;
}

void WriteOutputItem(engine::EngineDocument& doc, const std::string& name, double x, double y,
                     int colour) {
  doc.BeginGroup(name);
  DrawPoint(x, y, colour);
  doc.EndGroup(name);
}

// ---- CSV table -----------------------------------------------------------------------------

CsvTableBuilder::CsvTableBuilder(std::size_t columns) : columns_(columns < 1 ? 1 : columns) {}

// Header lines and rows share one list, so call order alone fixes their place; the field count is
// not checked against columns_.
void CsvTableBuilder::AddHeaderLine(std::vector<std::string> fields) {
  lines_.push_back(std::move(fields));
}

void CsvTableBuilder::AddRow(std::vector<std::string> fields) {
  lines_.push_back(std::move(fields));
}

void CsvTableBuilder::EndPage(const std::string& total) {
  // columns_ is at least 1, so back() exists. With 3 columns and total "12" the line is written as
  // ",,12".
  std::vector<std::string> line(columns_);
  line.back() = total;
  lines_.push_back(std::move(line));
}

// ---- Reading the items back -------------------------------------------------------------

namespace {

// Returns one field more than there are separators, so empty text still gives one empty field. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

std::string PrintAreaListEntry(std::string_view item_name) {
  const std::vector<std::string_view> fields = SplitFields(item_name, ',');
  std::string entry(fields.size() > 1 ? fields[1] : std::string_view());
  entry += std::string(30, ' ');
  for (std::size_t i = 2; i < fields.size(); ++i) {
    entry += ',';
    entry += fields[i];
  }
  return entry;
}

PrintAreaPages ReadPrintAreaEntry(std::string_view entry) {
  PrintAreaPages pages;
  const std::vector<std::string_view> fields = SplitFields(entry, ',');
  if (fields.size() < 3) return pages;
  std::vector<double> numbers;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::optional<double> v = platform::ParseDouble(fields[i]);
    // Numbers are gathered before `pages` is touched, so a bad field yields no half-filled result.
    if (!v || !std::isfinite(*v)) return pages;
    numbers.push_back(*v);
  }
  if (numbers.size() % 2 != 0) return pages;
  pages.width = numbers[0];
  pages.height = numbers[1];
  // Origins follow the width and height: "3,420,297,0,0,420,0" gives (0, 0) and (420, 0).
  for (std::size_t i = 2; i + 1 < numbers.size(); i += 2) {
    pages.origins.push_back({numbers[i], numbers[i + 1]});
  }
  return pages;
}

std::string EntryBlockNumber(std::string_view entry) {
  const std::string_view first = SplitFields(entry, ',')[0];
  // Trimming also drops the blanks PrintAreaListEntry appends when there is no label.
  return platform::Trim(first.substr(0, first.find('[')));
}

std::string CsvTable::ProjectName() const {
  if (lines.empty()) return "";
  const std::string& line = lines.front();
  // Without a comma, npos + 1 wraps to 0.
  return line.substr(line.rfind(',') + 1);  // the whole line when it has one field
}

std::optional<CsvTable> ReadCsvTableName(std::string_view item_name) {
  const std::optional<std::string_view> block = engine::OutputItemBlock(item_name, kCsvTableItem);
  if (!block) return std::nullopt;
  CsvTable table;
  table.block = std::string(*block);
  // The lines follow the "$" after the block number.
  const std::size_t lines =
      static_cast<std::size_t>(block->data() - item_name.data()) + block->size() + 1;
  // For "CArea3$P$a,b$" the block starts at 5 and the lines at 7, giving "P", "a,b" and "".
  for (std::string_view line : SplitFields(item_name.substr(lines), '$')) {
    table.lines.emplace_back(line);
  }
  return table;
}

}  // namespace zelvart
