// The sheet geometry an order sheet takes from its loaded template.
#include "sheets/frame/template_parameters.h"

#include <cmath>

#include "host/text_alignment.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {

void TemplateTextAnchor(const TemplateEntity& t, double& x, double& y) {
  const int c = AlignCode(t.HAlign, t.VAlign);
  const int h = c % 3;
  const int v = c / 3;
  x = h == 0 ? t.X1 : (h == 1 ? (t.X1 + t.X2) / 2 : t.X2);
  y = v == 0 ? t.Y1 : (v == 1 ? (t.Y1 + t.Y2) / 2 : t.Y2);
}

TemplateParameters ReadTemplateParameters(const std::vector<TemplateEntity>& table, double scale,
                                          bool keep_colour) {
  TemplateParameters p;
  struct Marker {
    const char* text;
    int which;
  };
  static const Marker kMarkers[] = {{"$縦幅=", 0}, {"$横幅=", 1},         {"$行高さ=", 2},
                                    {"$行数=", 3}, {"$図形領域横幅=", 4}, {"$図形領域縦幅=", 5}};
  for (const TemplateEntity& e : table) {
    if (e.Kind != 6 || e.Text.find('$') == std::string::npos) continue;
    const Marker* found = nullptr;
    for (const Marker& m : kMarkers) {
      if (e.Text.find(m.text) != std::string::npos) {
        found = &m;
        break;
      }
    }
    if (found != nullptr) {
      const std::size_t eq = platform::InStr(e.Text, "=");
      const auto value = platform::ParseDouble(platform::Trim(platform::Mid(e.Text, eq + 1, 30)));
      if (!value) continue;
      switch (found->which) {
        case 0:
          p.SheetHeight = *value;
          break;
        case 1:
          p.SheetWidth = *value;
          break;
        case 2:
          p.RowHeight = *value;
          break;
        case 3: {
          const double rows = platform::RoundHalfEven(*value);
          p.RowsPerPage = rows > 0 && rows < 1e6 ? static_cast<std::int32_t>(rows) : 0;
          break;
        }
        case 4:
          p.FigureCellWidth = *value * scale;
          break;
        default:
          p.FigureCellHeight = *value * scale;
          break;
      }
      continue;
    }
    const auto number = platform::ParseDouble(platform::Trim(platform::Mid(e.Text, 2, 30)));
    if (!number) continue;
    const double n = platform::RoundHalfEven(*number);
    if (!(n >= 0 && n <= 99)) continue;
    ColumnAnchor& a = p.Anchors[static_cast<std::size_t>(n)];
    TemplateTextAnchor(e, a.X, a.Y);
    a.Height = e.TextHeight;
    a.Width = e.TextWidth;
    a.HAlign = e.HAlign;
    a.VAlign = e.VAlign;
    a.Colour = keep_colour ? e.Colour : 0;
  }
  return p;
}

}  // namespace zelvart
