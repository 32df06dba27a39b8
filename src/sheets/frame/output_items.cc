// The named output items of a sheet run.
#include "sheets/frame/output_items.h"

#include <utility>

#include "host/drawing_wrappers.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "sheets/sheet_text.h"

namespace zelvart {

std::string OutputBlockName(std::int32_t block) { return "Action," + std::to_string(block); }

std::string PrintAreaName(std::int32_t block, const std::optional<std::string>& label,
                          double sheet_width, double sheet_height,
                          const std::vector<engine::Vec2>& page_origins, int y_decimals) {
  std::string name = "PArea," + std::to_string(block);
  if (label) name += " [" + MakeSeparatorsSafe(*label) + "]";
  name += "," + platform::FormatNumber(sheet_width) + "," + platform::FormatNumber(sheet_height);
  for (const engine::Vec2& o : page_origins) {
    name += "," + platform::FormatNumber(RoundTo(o.x, 1)) + "," +
            platform::FormatNumber(RoundTo(o.y, y_decimals));
  }
  return name;
}

std::string CsvTableName(std::int32_t block, const std::vector<std::vector<std::string>>& rows) {
  std::string name = "CArea" + std::to_string(block) + "$";
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) name += ",";
      name += MakeSeparatorsSafe(row[i]);
    }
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

void CsvTableBuilder::AddHeaderLine(std::vector<std::string> fields) {
  lines_.push_back(std::move(fields));
}

void CsvTableBuilder::AddRow(std::vector<std::string> fields) {
  lines_.push_back(std::move(fields));
}

void CsvTableBuilder::EndPage(const std::string& total) {
  std::vector<std::string> line(columns_);
  line.back() = total;
  lines_.push_back(std::move(line));
}

}  // namespace zelvart
