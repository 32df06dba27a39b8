// The named output items a sheet run leaves in the drawing, which printing, CSV and PDF output
// find again by name: the output block ("Action"), the print area ("PArea") and the CSV table
// ("CArea").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/geom.h"

namespace zelvart {

// "Action," and the block number.
std::string OutputBlockName(std::int32_t block);

// "PArea," then the block number, " [label]" when a label is given (order sheets; the parts list
// gives none), the sheet width and height, and x, y of each page origin, all joined by ",". x is
// rounded to one decimal, y to `y_decimals` (the parts list: 0; order sheets: 1). Separators in
// the label are made full-width so readers never split it.
std::string PrintAreaName(std::int32_t block, const std::optional<std::string>& label,
                          double sheet_width, double sheet_height,
                          const std::vector<engine::Vec2>& page_origins, int y_decimals);

// "CArea", the block number, "$", then each row's fields joined by "," and followed by "$";
// separators inside a field are made full-width.
std::string CsvTableName(std::int32_t block, const std::vector<std::vector<std::string>>& rows);

// Writes an item: the group `name` holding one point at (x, y) in colour 3 (through the gated
// drawing wrapper, so without a drawing target the group stays empty).
void WriteOutputItem(engine::EngineDocument& doc, const std::string& name, double x, double y);

}  // namespace zelvart
