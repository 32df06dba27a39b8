// The material legend of an order sheet page.
#include "sheets/layouts/material_legend.h"

#include <algorithm>

#include "host/drawing_wrappers.h"
#include "platform/text.h"

namespace zelvart {

// Gathers the distinct legend lines of a page and draws them: Add turns a material into its
// grade's line, and Draw sets the lines on successive anchors and leaves the list empty for the
// next page.
const LegendLines kSymbolLegendLines = {
    "※印-備考欄による", "無印-SS400", "○印-SM490A", "□印-SN490B",
    "※印-備考欄による", "△印-SN400B", "◇印-SN490C",
};

void PageLegend::Add(std::string_view material) {
  if (platform::TrimmedView(material).empty()) return;
  // The grade's value is the index, so a table must keep the enum's order. Duplicates are judged
  // by the line's text, so two grades sharing a line give one entry.
  const std::string line = (*table_)[static_cast<std::size_t>(GradeOfMaterial(material))];
  if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}

void PageLegend::Draw(const std::array<ColumnAnchor, 100>& anchors, double origin_x,
                      double origin_y, double s, const Beside& beside) {
  // Lines that would fall past the last anchor are not drawn, but are cleared with the rest.
  for (std::size_t j = 0; j < lines_.size() && 30 + j < anchors.size(); ++j) {
    const ColumnAnchor& a = anchors[30 + j];
    const double x = origin_x + s * a.X;
    const double y = origin_y + s * a.Y;
    std::string text = lines_[j];
    DrawText(x, y, 0, text, a.Height, a.Width, a.HAlign, a.VAlign, a.Colour, s);
    if (beside) beside(lines_[j], a, x, y);
  }
  lines_.clear();
}

}  // namespace zelvart
