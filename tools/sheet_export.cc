// A test helper: reads the sheet pages drawn into a drawing back for the end-to-end checks (the
// program itself prints them): the rows of the list as tab-separated text, a PNG picture of
// every page, one PDF with a page per sheet in the sheet's own paper size, and a picture of the
// whole drawing.
//
//   zelvart_sheet_export DRAWING OUT_BASE
//     writes OUT_BASE-1.png, OUT_BASE-2.png ..., OUT_BASE.pdf, OUT_BASE-rows.tsv and
//     OUT_BASE-drawing.png, and prints "pages N rows M".
//
// The pages are found through the print area items the parts list leaves in the drawing, read
// by the program's own reader of item names.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/io/drawing_files.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "render/exports.h"
#include "sheets/frame/output_items.h"

namespace {

struct Page {
  double x = 0, y = 0;           // lower left corner, drawing units
  double width = 0, height = 0;  // sheet millimetres
};

// The pages of every print area in the drawing, in the order of their block numbers (an item
// met twice counts once).
std::vector<Page> FindPages(const zelvart::engine::EngineDocument& doc) {
  std::set<std::string> seen;
  std::map<long, std::vector<Page>> blocks;
  for (const std::string& name : zelvart::FindOutputItemNames(doc, "PArea")) {
    if (!seen.insert(name).second) continue;
    const std::string entry = zelvart::PrintAreaListEntry(name);
    const zelvart::PrintAreaPages area = zelvart::ReadPrintAreaEntry(entry);
    if (!(area.width > 0 && area.height > 0)) continue;
    std::vector<Page>& block = blocks[std::atol(zelvart::EntryBlockNumber(entry).c_str())];
    for (const zelvart::engine::Vec2& o : area.origins) {
      block.push_back({o.x, o.y, area.width, area.height});
    }
  }
  std::vector<Page> pages;
  for (auto& [n, list] : blocks) pages.insert(pages.end(), list.begin(), list.end());
  return pages;
}

// The paper rectangle of a page (drawing units through the layer group's scale and origin).
zelvart::render::PaperRect PaperOf(const zelvart::engine::EngineDocument& doc, const Page& p) {
  const zelvart::engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  const double sx = g.ScaleX() != 0 ? g.ScaleX() : 1.0;
  const double sy = g.ScaleY() != 0 ? g.ScaleY() : sx;
  return {(p.x - g.OriginX()) * sx, (p.y - g.OriginY()) * sy, p.width, p.height};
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

int Run(const std::string& drawing, const std::string& out_base) {
  zelvart::engine::io::OpenDrawingResult opened = zelvart::engine::io::OpenDrawing(drawing);
  if (!opened.ok()) {
    std::cerr << "zelvart_sheet_export: " << opened.error << "\n";
    return 1;
  }
  const zelvart::engine::EngineDocument& doc = *opened.document;
  const std::vector<Page> pages = FindPages(doc);
  if (pages.empty()) {
    std::cerr << "zelvart_sheet_export: " << drawing << " holds no parts-list page\n";
    return 1;
  }
  const zelvart::engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  const double scale = g.ScaleX() != 0 ? 1.0 / std::fabs(g.ScaleX()) : 1.0;

  zelvart::render::RenderOptions options;
  std::string error;
  // PNG: 150 pixels per inch of paper.
  const double px_per_mm = 150 / 25.4;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& p = pages[i];
    QImage image(static_cast<int>(std::ceil(p.width * px_per_mm)),
                 static_cast<int>(std::ceil(p.height * px_per_mm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    zelvart::render::PaintPaperRect(painter, QRectF(0, 0, image.width(), image.height()), px_per_mm,
                                    doc, PaperOf(doc, p), 1.0, options);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const std::string path = out_base + "-" + std::to_string(i + 1) + ".png";
    if (!zelvart::platform::WriteFileAtomic(path, std::string_view(bytes.constData(), bytes.size()),
                                            &error)) {
      std::cerr << "zelvart_sheet_export: " << error << "\n";
      return 1;
    }
  }

  // The whole drawing, plates and parts list side by side.
  if (!zelvart::render::WritePng(doc, out_base + "-drawing.png", 2400, 1200, options, &error)) {
    std::cerr << "zelvart_sheet_export: " << error << "\n";
    return 1;
  }

  // PDF: one page per sheet in the sheet's own paper size (A4 portrait for the parts list, A3
  // landscape for the order sheets), texts kept as text.
  {
    const auto paper_layout = [](const Page& p) {
      const QPageSize size(QSizeF(std::min(p.width, p.height), std::max(p.width, p.height)),
                           QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
      return QPageLayout(size, p.width > p.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                         QMarginsF(0, 0, 0, 0));
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const int dpi = 600;
    writer.setResolution(dpi);
    writer.setPageLayout(paper_layout(pages[0]));
    writer.setTitle(QString::fromUtf8("部品明細書"));
    QPainter painter;
    if (!painter.begin(&writer)) {
      std::cerr << "zelvart_sheet_export: cannot start the PDF\n";
      return 1;
    }
    zelvart::render::RenderOptions pdf_options;
    pdf_options.line_width = 0.2 * dpi / 25.4;
    pdf_options.min_text_height = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        writer.setPageLayout(paper_layout(pages[i]));
        writer.newPage();
      }
      zelvart::render::PaintPaperRect(painter, QRectF(0, 0, writer.width(), writer.height()),
                                      dpi / 25.4, doc, PaperOf(doc, pages[i]), 1.0, pdf_options);
    }
    painter.end();
    if (!zelvart::platform::WriteFileAtomic(
            out_base + ".pdf", std::string_view(bytes.constData(), bytes.size()), &error)) {
      std::cerr << "zelvart_sheet_export: " << error << "\n";
      return 1;
    }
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
  if (!zelvart::platform::WriteFileAtomic(out_base + "-rows.tsv", tsv, &error)) {
    std::cerr << "zelvart_sheet_export: " << error << "\n";
    return 1;
  }
  std::cout << "pages " << pages.size() << " rows " << rows << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelvart_sheet_export DRAWING OUT_BASE\n";
    return 64;
  }
  // Fonts and the PDF writer need a GUI application; no window is shown.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  return Run(argv[1], argv[2]);
}
