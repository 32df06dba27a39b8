// A test helper: reads the sheet pages drawn into a drawing back for the end-to-end checks (the
// program itself prints them): the rows of the list as tab-separated text, a PNG picture of
// every page and one PDF with a page per sheet, each page placed on paper as 印刷 places it (A3,
// turned to the sheet, at the layout's print factor), and a picture of the whole drawing.
//
//   zelvart_sheet_export DRAWING OUT_BASE [--layout N] [--check] [--strips-right]
//     writes OUT_BASE-1.png, OUT_BASE-2.png ..., OUT_BASE.pdf, OUT_BASE-rows.tsv and
//     OUT_BASE-drawing.png, and prints "pages N rows M". --layout gives the layout number the
//     sheets were drawn for (its print factor; none: 0.95).
//
// With --check the sheets are checked as a reader sees them, each fault a line "fault: ..." on
// the standard error and exit status 3: every element of a sheet's output block lies inside one
// of its pages (with --strips-right but those right of them), no text of a block overlaps
// another (texts stacked on one point neither), and nothing a page shows is cut at the edge of
// its print area or of the paper.
//
// The pages are found through the print area items the sheets leave in the drawing, read by the
// program's own reader of item names.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/io/drawing_files.h"
#include "engine/runtime/view_transform.h"
#include "engine/text_box.h"
#include "output/print_pages.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "render/exports.h"
#include "sheets/frame/output_items.h"

namespace {

using zelvart::engine::EngineDocument;
using zelvart::engine::Vec2;

// The paper 印刷 puts a page on while the page setup is left as it is.
constexpr double kPaperWidthMm = 420, kPaperHeightMm = 297;

struct Page {
  long block = 0;                // the sheet's output block
  double x = 0, y = 0;           // lower left corner, drawing units
  double width = 0, height = 0;  // sheet millimetres
  zelvart::PrintPage print;      // as 印刷 hands it to the engine
};

// The pages of every print area in the drawing, in the order of their block numbers (an item
// met twice counts once).
std::vector<Page> FindPages(const EngineDocument& doc) {
  std::set<std::string> seen;
  std::map<long, std::vector<Page>> blocks;
  for (const std::string& name : zelvart::FindOutputItemNames(doc, "PArea")) {
    if (!seen.insert(name).second) continue;
    const std::string entry = zelvart::PrintAreaListEntry(name);
    const zelvart::PrintAreaPages area = zelvart::ReadPrintAreaEntry(entry);
    if (!(area.width > 0 && area.height > 0)) continue;
    const long block = std::atol(zelvart::EntryBlockNumber(entry).c_str());
    for (std::size_t p = 1; p <= area.origins.size(); ++p) {
      const Vec2& o = area.origins[p - 1];
      blocks[block].push_back(
          {block, o.x, o.y, area.width, area.height, zelvart::PrintPageOf(doc, area, p)});
    }
  }
  std::vector<Page> pages;
  for (auto& [n, list] : blocks) pages.insert(pages.end(), list.begin(), list.end());
  return pages;
}

// A page on paper as 印刷 puts it there.
zelvart::render::PlacedPage Placed(const Page& p, double factor) {
  return zelvart::render::PlacePage({p.print.x, p.print.y, p.print.width, p.print.height}, factor,
                                    kPaperWidthMm, kPaperHeightMm);
}

// The placed page painted on a white image of `px_per_mm` pixels a millimetre of paper, the
// sheet's rectangle widened by `widen` millimetres on each side (the same middle and scale).
QImage PaintPage(const EngineDocument& doc, zelvart::render::PlacedPage placed, double px_per_mm,
                 double widen = 0) {
  QImage image(static_cast<int>(std::ceil(placed.page_width_mm * px_per_mm)),
               static_cast<int>(std::ceil(placed.page_height_mm * px_per_mm)),
               QImage::Format_RGB32);
  image.fill(Qt::white);
  placed.sheet.x -= widen;
  placed.sheet.y -= widen;
  placed.sheet.width += 2 * widen;
  placed.sheet.height += 2 * widen;
  QPainter painter(&image);
  zelvart::render::RenderOptions options;
  options.left_out = placed.left_out;
  zelvart::render::PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), px_per_mm,
                                  doc, placed.sheet, placed.factor, options);
  painter.end();
  return image;
}

// ---- checks -------------------------------------------------------------------------------

struct Checks {
  bool on = false;
  bool strips_right = false;  // elements right of a sheet's pages are strips of their own
  int faults = 0;

  void Fault(const std::string& what) {
    std::cerr << "fault: " << what << "\n";
    ++faults;
  }
};

std::string Num(double v) { return zelvart::platform::FormatNumber(std::round(v * 10) / 10); }

// The corners of a text's box (the engine's), counter-clockwise.
std::array<Vec2, 4> TextQuad(const zelvart::engine::EngineTextAttributes& t) {
  const std::array<Vec2, 9> v = zelvart::engine::TextBoxVertices(t);
  return {v[0], v[2], v[8], v[6]};
}

// How deep two convex quadrilaterals overlap: the least overlap of their shadows on the normals
// of their sides (0 when a side separates them).
double OverlapDepth(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
  double depth = 1e300;
  for (const auto* quad : {&a, &b}) {
    for (std::size_t i = 0; i < 4; ++i) {
      const Vec2 p = (*quad)[i], q = (*quad)[(i + 1) % 4];
      const double nx = p.y - q.y, ny = q.x - p.x, len = std::hypot(nx, ny);
      if (!(len > 0)) continue;
      const auto shadow = [&](const std::array<Vec2, 4>& r) {
        std::pair<double, double> s{1e300, -1e300};
        for (const Vec2& v : r) {
          const double d = (v.x * nx + v.y * ny) / len;
          s = {std::min(s.first, d), std::max(s.second, d)};
        }
        return s;
      };
      const auto [a1, a2] = shadow(a);
      const auto [b1, b2] = shadow(b);
      depth = std::min(depth, std::min(a2, b2) - std::max(a1, b1));
      if (depth <= 0) return 0;
    }
  }
  return depth;
}

// The elements of a sheet's output block inside its pages, and its texts clear of each other.
void CheckBlock(const EngineDocument& doc, long block, const std::vector<Page>& pages, double scale,
                Checks& checks) {
  const std::string name = zelvart::OutputBlockName(static_cast<std::int32_t>(block));
  const std::string where = "sheet " + std::to_string(block) + ": ";
  struct Text {
    std::int32_t id;
    std::array<Vec2, 4> quad;
    zelvart::engine::EngineBox box;
    double height;
    Vec2 at;
    std::string text;
  };
  std::vector<Text> texts;
  const double eps = 1e-6 * scale;
  double right = -1e300;  // the right edge of the sheet's pages
  for (const Page& p : pages) {
    if (p.block == block) right = std::max(right, p.x + p.width * scale);
  }
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const std::vector<std::string> groups = doc.GetElementGroupNames(id);
    if (std::find(groups.begin(), groups.end(), name) == groups.end()) continue;
    const zelvart::engine::EngineElement* e = doc.PeekElement(id);
    if (e == nullptr) continue;
    const bool text = e->Kind() == zelvart::engine::kKindText;
    if (text &&
        (e->TextAttributes().Height() == 0 || zelvart::platform::Trim(e->TextString()).empty())) {
      continue;  // nothing shows
    }
    const std::optional<zelvart::engine::EngineBox> box = e->Extents();
    if (!box) continue;
    if (checks.strips_right && box->min.x >= right - eps) continue;
    const bool inside = std::any_of(pages.begin(), pages.end(), [&](const Page& p) {
      return p.block == block && box->min.x >= p.x - eps && box->min.y >= p.y - eps &&
             box->max.x <= p.x + p.width * scale + eps &&
             box->max.y <= p.y + p.height * scale + eps;
    });
    if (!inside) {
      checks.Fault(where + (text ? "the text \"" + e->TextString() + "\"" : "an element") + " (" +
                   std::to_string(id) + ") from (" + Num(box->min.x) + ", " + Num(box->min.y) +
                   ") to (" + Num(box->max.x) + ", " + Num(box->max.y) + ") is on no page");
    }
    if (text) {
      const auto& t = e->TextAttributes();
      texts.push_back({id, TextQuad(t), *box, t.Height(), {t.X(), t.Y()}, e->TextString()});
    }
  }
  // Two texts overlap when they share more than a sliver (a tenth of the lower one's height):
  // neighbours in a cell may touch.
  std::sort(texts.begin(), texts.end(),
            [](const Text& a, const Text& b) { return a.box.min.x < b.box.min.x; });
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size() && texts[j].box.min.x <= texts[i].box.max.x; ++j) {
      const Text &a = texts[i], &b = texts[j];
      if (!a.box.Overlaps(b.box)) continue;
      if (!(OverlapDepth(a.quad, b.quad) > 0.1 * std::min(a.height, b.height))) continue;
      const std::string pair = "\"" + a.text + "\" (" + std::to_string(a.id) + ") and \"" + b.text +
                               "\" (" + std::to_string(b.id) + ") at (" + Num(a.at.x) + ", " +
                               Num(a.at.y) + ")";
      const bool stacked = std::fabs(a.at.x - b.at.x) <= eps && std::fabs(a.at.y - b.at.y) <= eps;
      checks.Fault(where + (stacked ? "texts stacked on one point: " : "texts overlap: ") + pair);
    }
  }
}

// Where the points of the print area and CSV table items (which mark the sheet's base point for
// the program, not for a reader) come out on the painted page.
std::vector<QPointF> ItemPoints(const EngineDocument& doc,
                                const zelvart::render::PlacedPage& placed, double px_per_mm,
                                const QImage& image) {
  const zelvart::engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  const double sx = g.ScaleX() != 0 ? g.ScaleX() : 1.0, sy = g.ScaleY() != 0 ? g.ScaleY() : sx;
  const zelvart::engine::ViewTransform view(
      image.width(), image.height(), (placed.sheet.x + placed.sheet.width / 2) / sx + g.OriginX(),
      (placed.sheet.y + placed.sheet.height / 2) / sy + g.OriginY(),
      px_per_mm * std::fabs(sx) * placed.factor);
  std::vector<QPointF> points;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const zelvart::engine::EngineElement* e = doc.PeekElement(id);
    const std::string group = doc.GetElementGroupName(id, 0);
    if (e == nullptr || e->Kind() != zelvart::engine::kKindPoint) continue;
    if (group.rfind("PArea,", 0) != 0 && group.rfind("CArea", 0) != 0) continue;
    const zelvart::engine::WorldPoint p = view.ToScreenExact(e->X(), e->Y());
    points.emplace_back(p.x, p.y);
  }
  return points;
}

// A page painted as printed shows all that it would show on a larger sheet (nothing is cut at
// its print area's edge), and nothing reaches the edge of the paper. The items' points are left
// out (a point on the page's corner).
void CheckPageWhole(const EngineDocument& doc, const zelvart::render::PlacedPage& placed,
                    const QImage& image, double px_per_mm, const std::string& where,
                    Checks& checks) {
  const QImage wider = PaintPage(doc, placed, px_per_mm, 3.0);
  const std::vector<QPointF> items = ItemPoints(doc, placed, px_per_mm, image);
  const auto at_item = [&](int x, int y) {
    return std::any_of(items.begin(), items.end(), [&](const QPointF& p) {
      return std::hypot(p.x() - x, p.y() - y) < px_per_mm;
    });
  };
  int cut = 0, edge = 0;
  QPoint first;
  for (int y = 0; y < image.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(wider.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (a[x] != b[x] && !at_item(x, y) && cut++ == 0) first = QPoint(x, y);
      const bool on_edge = x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
      if (on_edge && a[x] != qRgb(255, 255, 255)) ++edge;
    }
  }
  if (cut > 0) {
    checks.Fault(where + std::to_string(cut) + " pixels cut at the print area's edge, the first " +
                 Num(first.x() / px_per_mm) + " mm from the left and " +
                 Num(first.y() / px_per_mm) + " mm from the top of the paper");
  }
  if (edge > 0) checks.Fault(where + std::to_string(edge) + " pixels on the edge of the paper");
}

// The texts inside a page, as lines: texts whose insertion points lie within half a row of each
// other, left to right; lines from the top down.
std::vector<std::vector<std::string>> PageLines(const zelvart::engine::EngineDocument& doc,
                                                const Page& p, double scale) {
  struct Item {
    double x, y;
    std::string text;
  };
  std::vector<Item> items;
  const double x1 = p.x, y1 = p.y, x2 = p.x + p.width * scale, y2 = p.y + p.height * scale;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const zelvart::engine::EngineElement* e = doc.PeekElement(id);
    if (e == nullptr || e->Kind() != zelvart::engine::kKindText) continue;
    const auto t = doc.GetTextAttributes(id);
    if (!t || t->X() < x1 || t->X() > x2 || t->Y() < y1 || t->Y() > y2) continue;
    items.push_back({t->X(), t->Y(), e->TextString()});
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  std::vector<std::vector<std::string>> lines;
  double line_y = 1e300;
  std::vector<Item> line;
  auto flush = [&] {
    std::sort(line.begin(), line.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
    std::vector<std::string> texts;
    for (const Item& i : line) texts.push_back(i.text);
    if (!texts.empty()) lines.push_back(texts);
    line.clear();
  };
  for (const Item& i : items) {
    if (std::fabs(i.y - line_y) > 2.0 * scale) {
      flush();
      line_y = i.y;
    }
    line.push_back(i);
  }
  flush();
  return lines;
}

bool IsWholeNumber(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

int Run(const std::string& drawing, const std::string& out_base, double factor, Checks& checks) {
  zelvart::engine::io::OpenDrawingResult opened = zelvart::engine::io::OpenDrawing(drawing);
  if (!opened.ok()) {
    std::cerr << "zelvart_sheet_export: " << opened.error << "\n";
    return 1;
  }
  const EngineDocument& doc = *opened.document;
  const std::vector<Page> pages = FindPages(doc);
  if (pages.empty()) {
    std::cerr << "zelvart_sheet_export: " << drawing << " holds no parts-list page\n";
    return 1;
  }
  const zelvart::engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  const double scale = g.ScaleX() != 0 ? 1.0 / std::fabs(g.ScaleX()) : 1.0;

  std::string error;
  // PNG: 150 pixels per inch of paper.
  const double px_per_mm = 150 / 25.4;
  std::vector<zelvart::render::PlacedPage> placed;
  const std::vector<std::int32_t> item_points = zelvart::FindOutputItemPoints(doc);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    placed.push_back(Placed(pages[i], factor));
    placed.back().left_out = item_points;
    const QImage image = PaintPage(doc, placed.back(), px_per_mm);
    if (checks.on) {
      CheckPageWhole(
          doc, placed.back(), image, px_per_mm,
          "sheet " + std::to_string(pages[i].block) + ", page " + std::to_string(i + 1) + ": ",
          checks);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string path = out_base + "-" + std::to_string(i + 1) + ".png";
    if (!zelvart::platform::WriteFileKeepingOldBytes(
            path, std::string_view(bytes.constData(), bytes.size()), &error)) {
      std::cerr << "zelvart_sheet_export: " << error << "\n";
      return 1;
    }
  }
  if (checks.on) {
    std::set<long> blocks;
    for (const Page& p : pages) {
      if (blocks.insert(p.block).second) CheckBlock(doc, p.block, pages, scale, checks);
    }
  }

  // The whole drawing, plates and sheets side by side.
  zelvart::render::RenderOptions options;
  if (!zelvart::render::WritePng(doc, out_base + "-drawing.png", 2400, 1200, options, &error)) {
    std::cerr << "zelvart_sheet_export: " << error << "\n";
    return 1;
  }

  // PDF: the pages as 印刷 writes them into a PDF file, texts kept as text.
  if (!zelvart::render::WritePdfPages(doc, out_base + ".pdf", placed, "部品明細書", &error)) {
    std::cerr << "zelvart_sheet_export: " << error << "\n";
    return 1;
  }

  // Rows: the lines of each page that start with a row number.
  std::string tsv;
  int rows = 0;
  for (const Page& p : pages) {
    for (const std::vector<std::string>& line : PageLines(doc, p, scale)) {
      if (line.size() < 4 || !IsWholeNumber(line[0])) continue;
      for (std::size_t k = 0; k < line.size(); ++k) tsv += (k ? "\t" : "") + line[k];
      tsv += "\n";
      ++rows;
    }
  }
  if (!zelvart::platform::WriteFileKeepingOldBytes(out_base + "-rows.tsv", tsv, &error)) {
    std::cerr << "zelvart_sheet_export: " << error << "\n";
    return 1;
  }
  std::cout << "pages " << pages.size() << " rows " << rows << "\n";
  return checks.faults > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  Checks checks;
  std::int32_t layout = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      checks.on = true;
    } else if (arg == "--strips-right") {
      checks.strips_right = true;
    } else if (arg == "--layout" && i + 1 < argc) {
      layout = static_cast<std::int32_t>(std::atoi(argv[++i]));
    } else if (arg.rfind("--", 0) != 0) {
      files.push_back(arg);
    } else {
      files.clear();
      break;
    }
  }
  if (files.size() != 2) {
    std::cerr << "usage: zelvart_sheet_export DRAWING OUT_BASE [--layout N] [--check]"
                 " [--strips-right]\n";
    return 64;
  }
  // Fonts and the PDF writer need a GUI application; no window is shown.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return Run(files[0], files[1], zelvart::PrintFactor(layout), checks);
}
