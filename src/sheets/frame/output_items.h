// The named output items a sheet run leaves in the drawing, which printing, CSV and PDF output
// find again by name: the output block ("Action"), the print area ("PArea") and the CSV table
// ("CArea").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"
#include "engine/output_items.h"

namespace zelvart {

// "Action," and the block number.
std::string OutputBlockName(std::int32_t block);

// Where the items' readers split a value: a print area's fields at ","; a CSV table's lines at
// "$" and its fields at ",".
inline constexpr std::string_view kPrintAreaSeparators = ",";
inline constexpr std::string_view kCsvTableSeparators = "$,";

// "PArea," then the block number, " [label]" when a label is given (order sheets; the parts list
// gives none), the sheet width and height, and x, y of each page origin, all joined by ",". x is
// rounded to one decimal, y to `y_decimals` (the parts list: 0; order sheets: 1). A "," in the
// label is made full-width so readers never split it there.
std::string PrintAreaName(std::int32_t block, const std::optional<std::string>& label,
                          double sheet_width, double sheet_height,
                          const std::vector<engine::Vec2>& page_origins, int y_decimals);

// How far a sheet may stand from the page origins its print area names: they are written
// rounded (above), the sheet is drawn at its exact base point. Half the coarsest step, in
// drawing units, for x and for y.
inline constexpr engine::Vec2 kPrintAreaOriginSlack{0.05, 0.5};

// "CArea", the block number, "$", then each row's fields joined by "," and followed by "$";
// the CSV table separators inside a field are made full-width.
std::string CsvTableName(std::int32_t block, const std::vector<std::vector<std::string>>& rows);

// Writes an item: the group `name` holding one point at (x, y) in `colour` (through the gated
// drawing wrapper, so without a drawing target the group stays empty).
void WriteOutputItem(engine::EngineDocument& doc, const std::string& name, double x, double y,
                     int colour = 3);

// ---- CSV table -----------------------------------------------------------------------------

// The lines of a CSV table item: header lines, then each page's rows followed by the page's
// total line (empty fields under every column but the last, which holds the total).
class CsvTableBuilder {
 public:
  // `columns` is the number of fields of the column header (at least 1).
  explicit CsvTableBuilder(std::size_t columns);
  void AddHeaderLine(std::vector<std::string> fields);
  void AddRow(std::vector<std::string> fields);
  // Ends a page with its total line.
  void EndPage(const std::string& total);
  const std::vector<std::vector<std::string>>& Lines() const { return lines_; }
  // The item's name (CsvTableName) for block `block`.
  std::string Name(std::int32_t block) const { return CsvTableName(block, lines_); }

 private:
  std::size_t columns_;
  std::vector<std::vector<std::string>> lines_;
};

// ---- Reading the items back -------------------------------------------------------------
// The print, CSV and PDF output find the items again through their group names. Fields are split
// at the ASCII separators "," and "$" only (the writers made those inside values full-width).

// Which items there are, and which points carry them, has one rule, in the engine's
// output_items.h: the names of the print area or CSV table items in id order
// (FindOutputItemNames), and the points printed pages leave out (FindOutputItemPoints).
using engine::FindOutputItemNames;
using engine::FindOutputItemPoints;
using engine::kCsvTableItem;
using engine::kPrintAreaItem;

// The list entry of a print area item name: field 1 (block number and label), 30 blanks, then
// "," and the remaining fields joined by ",".
std::string PrintAreaListEntry(std::string_view item_name);

// What a list entry says of its sheet. A field that is not a number, or an odd field left over,
// gives no pages: such an entry prints and highlights nothing.
struct PrintAreaPages {
  double width = 0.0;                 // paper units
  double height = 0.0;                // paper units
  std::vector<engine::Vec2> origins;  // page origins in drawing coordinates, page 1 first
};
PrintAreaPages ReadPrintAreaEntry(std::string_view entry);

// The block number of a list entry: the text before the first "[", trimmed (the whole first
// field, trimmed, when there is no "[").
std::string EntryBlockNumber(std::string_view entry);

// A CSV table item: the block number (the text between "CArea" and the first "$") and the lines
// that follow it (project name, date, header, one per row, and the empty last element).
struct CsvTable {
  std::string block;
  std::vector<std::string> lines;
  // The 工事名 the sheet was drawn with: the last field of the project line, which is the name
  // alone on most layouts and "工事名" and the name on layout 11 ("" for a table without lines).
  std::string ProjectName() const;
};
// nullopt for a name without "CArea" or without any "$".
std::optional<CsvTable> ReadCsvTableName(std::string_view item_name);

}  // namespace zelvart
