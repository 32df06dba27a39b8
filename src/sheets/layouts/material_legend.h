// The material legend of an order sheet page: one line per grade used on the page, in the order
// of first use, drawn at column anchors 30, 31 ... of the page.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/frame/template_parameters.h"
#include "sheets/layouts/material_symbols.h"

namespace zelvart {

// A sheet's legend line for each grade, indexed by MaterialGrade (kOther first).
using LegendLines = std::array<const char*, 7>;

// The lines of the sketch-note sheet: the mark each grade's symbol stands for; SN400A has no
// symbol there and shares the line of the other materials.
extern const LegendLines kSymbolLegendLines;

class PageLegend {
 public:
  explicit PageLegend(const LegendLines& lines) : table_(&lines) {}

  // Adds the line of the material's grade (as the symbols recognise it) unless the page has it;
  // a material that is blank adds nothing.
  void Add(std::string_view material);

  // Draws the page's lines at anchors 30 + j, placed at (origin_x, origin_y) plus the anchor
  // point × s, with the anchor's text attributes, then empties the list. `beside` is called for
  // each line drawn with the anchor and the point (for a symbol beside the line).
  using Beside =
      std::function<void(const std::string& line, const ColumnAnchor& anchor, double x, double y)>;
  void Draw(const std::array<ColumnAnchor, 100>& anchors, double origin_x, double origin_y,
            double s, const Beside& beside = {});

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  const LegendLines* table_;
  std::vector<std::string> lines_;
};

}  // namespace zelvart
